#pragma once

#include "core/Result.h"
#include "store/Store.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace platform {
class ChangeNotifier;
class ClipboardHandOff;
} // namespace platform

// What a tool works with: the store the gate opened, the connected client and the desktop.
struct ToolContext {
    Store &store;
    QString client;
    platform::ChangeNotifier *notifier = nullptr;  // may be null: no bus
    platform::ClipboardHandOff *clipboard = nullptr; // may be null: no clipboard
};

// The six tools AI tools may call, each a handler in one table.
namespace MCPTools {

// The tool list for "tools/list": names, descriptions and input schemas.
QJsonArray list();

// Runs the named tool and returns its result (text or error items). None for an unknown
// name. A database error comes back as an Error for the caller to report.
std::optional<Result<QJsonObject>> run(const QString &name, ToolContext &context, const QJsonObject &arguments);

// The "limit" argument when it is an integer, else the fallback, clamped to 1...50.
int limit(const QJsonObject &arguments, int fallback);

// Whether a search hit may be shown: every query word must start a word of what the tool
// will see of the clip after blanking.
bool matchesAfterRedaction(const Clip &clip, const QString &query);

} // namespace MCPTools
