#pragma once
// The steps of App::Startup after the context is stored, in their order.
// Each handles its own failures; none stops start-up.

namespace mathloom {

class App;

void registerScheme();                // the "mathloom" URL scheme for this user
void ensureInstallId(App& app);       // an installation id exists in the preferences
void cleanupStaleFiles();             // leftovers of an earlier update
void verifyPendingUpdate(App& app);   // did an update installed before this start take effect
void startReportFlusher(App& app);    // background: delivers queued error reports
void startUpdateChecker(App& app);    // background: the one automatic update check

}  // namespace mathloom
