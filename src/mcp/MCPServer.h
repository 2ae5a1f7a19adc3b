#pragma once

#include <QJsonObject>
#include <QString>

namespace platform {
class ChangeNotifier;
class ClipboardHandOff;
} // namespace platform

// `snipwell --mcp`: a Model Context Protocol server on standard input and output, one
// JSON-RPC message per line, for an AI tool that started this process.
namespace MCPServer {

// The longest request line read, in bytes.
constexpr qsizetype maxLineBytes = 4194304;

// A tool result carrying one text item.
QJsonObject text(const QString &message);
// The same, marked as an error the user should read.
QJsonObject error(const QString &message);

// Serves requests until standard input ends, then returns 0 (the process's exit status).
// The services are the desktop's; either may be null (no bus, no clipboard).
int run(platform::ChangeNotifier *notifier, platform::ClipboardHandOff *clipboard);

} // namespace MCPServer
