// The MCP server end to end at 25,000 clips: one request line in, one reply line out.
// One clip in 50 holds a secret; a few are over 100,000 characters.
#include "BenchCorpus.h"

#include "core/Prefs.h"
#include "mcp/MCPSession.h"
#include "mcp/Redactor.h"
#include "platform/fake/FakeChangeNotifier.h"
#include "platform/fake/FakeClipboardHandOff.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int historySize = 25000;

const QString secrets[] = {
    QStringLiteral("export GITHUB_TOKEN=ghp_aB3daB3daB3daB3daB3daB3daB3daB3daB3d"),
    QStringLiteral("password: hunter2-correct-horse"),
    QStringLiteral("Authorization: Bearer abcdefghijklmnopqrstuvwxyz012345"),
    QStringLiteral("AKIAIOSFODNN7EXAMPLE"),
};

struct Fixture {
    QTemporaryDir home;
    platform::FakeChangeNotifier notifier;
    platform::FakeClipboardHandOff clipboard;
    std::unique_ptr<MCPSession> session;
    QString longClipId;

    Fixture()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + u"/.config").toUtf8());
        Prefs::setValue(PrefKey::mcpEnabled, true);
        Prefs::setMcpAllowedClients({QStringLiteral("bench")});
        Prefs::setValue(PrefKey::retentionLimit, 25000);

        const QString data = home.path() + u"/data";
        BenchCorpus filler(11);
        const Result<void> filled = BenchCorpus::fill(data, historySize, 42, [&](Clip &clip, int index) {
            if (index % 50 == 0)
                clip.text = *clip.text + u'\n' + secrets[(index / 50) % 4];
            if (index % 5000 == 1) {
                QString longText;
                while (longText.size() < 100000)
                    longText += filler.text() + u' ';
                clip.text = longText;
            }
            if (index == historySize - 2) {
                QString exact;
                while (exact.size() < 200000)
                    exact += filler.text() + u' ';
                clip.text = exact.left(200000);
                longClipId = clip.id;
            }
            // The content changed: keep the hash in step so the history stays consistent.
            clip.hash = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray("text" + clip.text->toUtf8()), QCryptographicHash::Sha256).toHex());
        });
        if (!filled)
            qFatal("fill failed: %s", qPrintable(filled.error().text));
        session = std::make_unique<MCPSession>(
            MCPSession::Environment{data, home.path() + u"/Snipwell-MCP.log", &notifier, &clipboard});
        session->handleLine(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"clientInfo":{"name":"bench"}}})");
    }

    QByteArray call(const QString &tool, const QJsonObject &arguments)
    {
        const QJsonObject request{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, 1}, {u"method"_qs, u"tools/call"_qs},
                                  {u"params"_qs, QJsonObject{{u"name"_qs, tool}, {u"arguments"_qs, arguments}}}};
        return *session->handleLine(QJsonDocument(request).toJson(QJsonDocument::Compact));
    }
};

Fixture &fixture()
{
    static Fixture shared;
    return shared;
}

void BM_SearchClips(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString query = BenchCorpus::searchWords();
    QByteArray reply;
    for (auto _ : state)
        reply = f.call(u"search_clips"_qs, {{u"query"_qs, query}});
    state.counters["reply_bytes"] = double(reply.size());
    state.SetLabel(query.toStdString());
}
BENCHMARK(BM_SearchClips)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_SearchClipsCommonWord(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.call(u"search_clips"_qs, {{u"query"_qs, u"the"_qs}}));
}
BENCHMARK(BM_SearchClipsCommonWord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_GetClip200k(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.call(u"get_clip"_qs, {{u"id"_qs, f.longClipId}}));
}
BENCHMARK(BM_GetClip200k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_RedactorThroughput(benchmark::State &state)
{
    BenchCorpus corpus(5);
    QString text;
    while (text.size() < 200000)
        text += corpus.text() + u' ';
    text = text.left(200000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Redactor::redact(text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_RedactorThroughput)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
