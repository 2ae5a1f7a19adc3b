// libFuzzer target for the MCP server's line handler: any bytes as one request line, in a
// session where the server is on and the client allowed, so tool calls run too.
// Build with the "fuzz" preset, then: build/fuzz/tests/mcp/fuzz/mcp_line_fuzzer -max_total_time=600
#include "core/Prefs.h"
#include "mcp/MCPSession.h"
#include "platform/fake/FakeChangeNotifier.h"
#include "platform/fake/FakeClipboardHandOff.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>

namespace {

struct Harness {
    QTemporaryDir home;
    platform::FakeChangeNotifier notifier;
    platform::FakeClipboardHandOff clipboard;
    std::unique_ptr<MCPSession> session;

    Harness()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + u"/.config").toUtf8());
        qputenv("XDG_STATE_HOME", (home.path() + u"/.local/state").toUtf8());
        Prefs::setValue(PrefKey::mcpEnabled, true);
        Prefs::setValue(PrefKey::mcpClipboardWrite, true);
        Prefs::setMcpAllowedClients({QStringLiteral("fuzzer")});
        session = std::make_unique<MCPSession>(MCPSession::Environment{
            home.path() + u"/data", home.path() + u"/Snipwell-MCP.log", &notifier, &clipboard});
        session->handleLine(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"clientInfo":{"name":"fuzzer"}}})");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "mcp_line_fuzzer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Harness harness;
    harness.session->handleLine(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
