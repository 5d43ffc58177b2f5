// The settings files, watched through the client when it offers to: a
// change of one is seen at once, and every document is checked again; so
// too when the client's settings of the server change.
#include "Handlers.h"

static bool isSettingsFile(const std::string& uri)
{
  static const char name[] = "/.ordalint.json";
  return uri.size() >= sizeof name - 1 && uri.compare(uri.size() - (sizeof name - 1), sizeof name - 1, name) == 0;
}

void watchSettings(Session& session)
{
  if (!session.client.watchFiles || !session.settings.available()) return;
  Json watcher = { { "globPattern", "**/.ordalint.json" } };
  Json registration = { { "id", "ordalint-settings" },
                        { "method", "workspace/didChangeWatchedFiles" },
                        { "registerOptions", { { "watchers", Json::array({ watcher }) } } } };
  session.ask("client/registerCapability", { { "registrations", Json::array({ registration }) } });
  session.settings.watched = true;
}

// Every document checked again: pushed at the batch's end, or pulled again.
static void checkAllAgain(Session& session)
{
  for (auto& entry : session.documents) entry.second->dirty = true;
  // Pushed at the batch's end; a client that pulls is asked to pull again.
  if (session.client.pullDiagnostics && session.client.refreshDiagnostics)
    session.ask("workspace/diagnostic/refresh", nullptr);
}

void didChangeWatchedFiles(Session& session, const DidChangeWatchedFilesParams& params)
{
  bool settings = false;
  for (const FileEvent& event : params.changes) settings = settings || isSettingsFile(event.uri);
  if (!settings) return;
  session.settings.changed();
  checkAllAgain(session);
}

void didChangeConfiguration(Session& session, const DidChangeConfigurationParams& params)
{
  if (!params.hasNotes || params.notes == session.client.notes) return;
  session.client.notes = params.notes;
  checkAllAgain(session);
}
