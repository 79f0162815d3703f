#include "shell/idle_memory.h"

#include <glib.h>

#include <cassert>

#include "platform/memory.h"
#include "shell/main_thread.h"

namespace mathloom {

namespace {

// Longer than the pauses between the saves of a user who is typing.
constexpr guint kQuietMs = 5000;

unsigned callsInFlight = 0;
guint quietTimer = 0;

gboolean onQuiet(gpointer) {
  quietTimer = 0;
  // A call still running will re-arm the timer when it is answered.
  if (callsInFlight == 0) platform::returnFreedMemory();
  return G_SOURCE_REMOVE;
}

}  // namespace

void bridgeCallStarted() {
  assert(onMainThread());
  ++callsInFlight;
}

void bridgeCallAnswered() {
  assert(onMainThread());
  assert(callsInFlight > 0);
  --callsInFlight;
  if (quietTimer != 0) g_source_remove(quietTimer);
  quietTimer = g_timeout_add(kQuietMs, onQuiet, nullptr);
}

}  // namespace mathloom
