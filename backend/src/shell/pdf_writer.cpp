#include "shell/pdf_writer.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "kernel/file_logger.h"
#include "shell/gobject_ptr.h"

namespace mathloom {
namespace {

// A4 at 96 dots per inch: the page lays out at the width it will print at.
constexpr int kPageWidthPx = 794;
constexpr int kPageHeightPx = 1123;
constexpr guint kPollMs = 25;
constexpr const char* kReadyProbe = "document.documentElement.getAttribute('data-export-ready') === 'true'";

struct PdfJob {
  std::string path;
  PdfDone done;
  PdfTiming timing;
  GtkWidget* window = nullptr;  // owns the view
  WebKitWebView* view = nullptr;
  gint64 startedUs = 0;
  gint64 committedMs = -1;     // when the view's web process had started and begun the page
  gint64 loadedMs = -1;        // when the page had loaded (its scripts may still be at work)
  gint64 printStartedMs = -1;  // when the page was ready and printing began
  guint pollSource = 0;
  guint limitSource = 0;
  // Asynchronous calls still to come back (a readiness probe, the print job):
  // the job outlives them, and the view stays until the print job is done.
  int pending = 0;
  bool loaded = false;
  bool probing = false;
  bool printing = false;
  bool printSettled = false;
  bool finished = false;
  bool released = false;
};

gint64 elapsedMs(const PdfJob* job) { return (g_get_monotonic_time() - job->startedUs) / 1000; }

// Once finished and nothing is outstanding, the view and the job go, from
// an idle callback, since the view may still be inside one of its handlers.
void releaseWhenIdle(PdfJob* job) {
  if (!job->finished || job->pending > 0 || job->released) return;
  job->released = true;
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* doneJob = static_cast<PdfJob*>(data);
        gtk_widget_destroy(doneJob->window);
        delete doneJob;
        return G_SOURCE_REMOVE;
      },
      job);
}

void finish(PdfJob* job, std::expected<void, std::string> outcome) {
  if (job->finished) return;
  job->finished = true;
  if (job->pollSource) g_source_remove(job->pollSource);
  if (job->limitSource) g_source_remove(job->limitSource);
  job->pollSource = job->limitSource = 0;
  g_signal_handlers_disconnect_by_data(job->view, job);
  // Where the time goes, for anyone asking why an export was slow.
  if (outcome && job->printStartedMs >= 0)
    fileLogger().Info("PDF written in " + std::to_string(elapsedMs(job)) + " ms (page started after " +
                      std::to_string(job->committedMs) + " ms, loaded after " + std::to_string(job->loadedMs) +
                      " ms, ready after " + std::to_string(job->printStartedMs) + " ms)");
  job->done(std::move(outcome));
  releaseWhenIdle(job);
}

// The print job has come back, one way or the other.
bool settlePrint(PdfJob* job) {
  if (job->printSettled) return false;
  job->printSettled = true;
  job->pending--;
  return true;
}

void onPrintFinished(WebKitPrintOperation* operation, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  if (settlePrint(job)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(job->path, ec);
    if (ec || size == 0) finish(job, std::unexpected("printing did not write " + job->path));
    else finish(job, {});
    releaseWhenIdle(job);
  }
  g_object_unref(operation);
}

void onPrintFailed(WebKitPrintOperation*, GError* error, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  if (!settlePrint(job)) return;
  finish(job, std::unexpected(std::string("printing failed: ") + (error ? error->message : "unknown")));
  releaseWhenIdle(job);
}

void print(PdfJob* job) {
  if (job->printing || job->finished) return;
  job->printing = true;
  job->printStartedMs = elapsedMs(job);
  const GObjectPtr<GFile> file(g_file_new_for_path(job->path.c_str()));
  const GCharPtr uri(g_file_get_uri(file.get()));

  const GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
  gtk_print_settings_set_printer(settings.get(), "Print to File");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());

  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  const GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
  gtk_page_setup_set_paper_size(setup.get(), a4);
  gtk_paper_size_free(a4);
  for (auto setMargin : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                         gtk_page_setup_set_right_margin})
    setMargin(setup.get(), 5.0, GTK_UNIT_MM);

  // The operation is released when it reports that it has finished.
  WebKitPrintOperation* operation = webkit_print_operation_new(job->view);
  webkit_print_operation_set_print_settings(operation, settings.get());
  webkit_print_operation_set_page_setup(operation, setup.get());
  g_signal_connect(operation, "finished", G_CALLBACK(onPrintFinished), job);
  g_signal_connect(operation, "failed", G_CALLBACK(onPrintFailed), job);
  job->pending++;
  webkit_print_operation_print(operation);
}

void onProbeAnswer(GObject* source, GAsyncResult* result, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  const bool ready = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  if (value) g_object_unref(value);
  g_clear_error(&error);
  job->pending--;
  job->probing = false;
  if (job->finished) {
    releaseWhenIdle(job);
    return;
  }
  if (ready || elapsedMs(job) > job->timing.readyLimit.count()) print(job);
}

gboolean poll(gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  if (job->finished || job->printing) return G_SOURCE_CONTINUE;
  // A page that never loads fails by load-failed or by the job's own limit.
  if (!job->loaded) return G_SOURCE_CONTINUE;
  if (!job->probing) {
    job->probing = true;
    job->pending++;
    webkit_web_view_evaluate_javascript(job->view, kReadyProbe, -1, nullptr, nullptr, nullptr, onProbeAnswer, job);
  }
  return G_SOURCE_CONTINUE;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  if (event == WEBKIT_LOAD_COMMITTED) job->committedMs = elapsedMs(job);
  if (event != WEBKIT_LOAD_FINISHED) return;
  job->loaded = true;
  job->loadedMs = elapsedMs(job);
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  // Only the page itself counts; a failed image or font still prints.
  if (!job->loaded && uri && g_str_equal(uri, "about:blank"))
    finish(job, std::unexpected(std::string("the page to print did not load: ") + (error ? error->message : "")));
  return FALSE;
}

void onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  finish(static_cast<PdfJob*>(data), std::unexpected(std::string("the page to print stopped unexpectedly")));
}

// The page stays where it was loaded: no navigation, no new windows.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !job->loaded) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri && g_str_equal(uri, "about:blank")) return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void writePdfOffscreen(const std::string& html, const std::string& path, PdfDone done, PdfTiming timing) {
  auto* job = new PdfJob{.path = path, .done = std::move(done), .timing = timing};
  job->startedUs = g_get_monotonic_time();

  // One private context for every export of the run: its network process
  // then starts once, not with each PDF. It keeps nothing on disk.
  static WebKitWebContext* const context = webkit_web_context_new_ephemeral();
  job->view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  WebKitSettings* settings = webkit_web_view_get_settings(job->view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_print_backgrounds(settings, TRUE);

  job->window = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(job->window), kPageWidthPx, kPageHeightPx);
  gtk_container_add(GTK_CONTAINER(job->window), GTK_WIDGET(job->view));
  gtk_widget_show_all(job->window);

  g_signal_connect(job->view, "decide-policy", G_CALLBACK(onDecidePolicy), job);
  g_signal_connect(job->view, "load-changed", G_CALLBACK(onLoadChanged), job);
  g_signal_connect(job->view, "load-failed", G_CALLBACK(onLoadFailed), job);
  g_signal_connect(job->view, "web-process-terminated", G_CALLBACK(onProcessGone), job);
  job->pollSource = g_timeout_add(kPollMs, poll, job);
  job->limitSource = g_timeout_add(
      static_cast<guint>(timing.jobLimit.count()),
      [](gpointer data) -> gboolean {
        auto* limited = static_cast<PdfJob*>(data);
        limited->limitSource = 0;
        finish(limited, std::unexpected(std::string("writing the PDF took too long")));
        return G_SOURCE_REMOVE;
      },
      job);

  webkit_web_view_load_html(job->view, html.c_str(), "about:blank");
}

}  // namespace mathloom
