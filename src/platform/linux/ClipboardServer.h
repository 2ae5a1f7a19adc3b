#pragma once

// `snipwell --serve-clipboard`: reads clipboard content (DetachedClipboard's encoding) from
// standard input, takes the X11 clipboard with it, answers "ok" (or "error: <why>") on
// standard output, and serves the content until another program takes the clipboard.
namespace ClipboardServer {

// Returns the process's exit status.
int serve(int argc, char **argv);

} // namespace ClipboardServer
