// Store timings at 25,000 clips. Run: store_bench [benchmark flags]
// BM_Add times single adds (one durable commit each) and reports their median.
#include "BenchCorpus.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int historySize = 25000;

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<Store> store;
    BenchCorpus corpus{7};
    QDateTime clock = QDateTime::currentDateTimeUtc();

    Fixture()
    {
        if (Result<void> filled = BenchCorpus::fill(folder.path(), historySize); !filled)
            qFatal("fill failed: %s", qPrintable(filled.error().text));
        store = std::move(Store::open(folder.path(), historySize)).value();
    }
};

Fixture &fixture()
{
    static Fixture shared;
    return shared;
}

template <typename T>
void require(const Result<T> &result)
{
    if (!result)
        qFatal("store operation failed: %s", qPrintable(result.error().text));
}

void BM_Add(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.clock = f.clock.addMSecs(1);
        const Result<Store::Added> added = f.store->add(f.corpus.clip(f.clock), std::nullopt);
        require(added);
        benchmark::DoNotOptimize(added.value().removed.size());
    }
}
// Each repetition is one add: the aggregates are over 500 single adds, each trimming one clip.
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(500)->ReportAggregatesOnly();

void BM_Recent9(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        require(f.store->recent(9));
}
BENCHMARK(BM_Recent9)->Unit(benchmark::kMicrosecond);

void BM_Search2Words(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        require(f.store->search(BenchCorpus::searchWords(), 9));
    Store::Query everyMatch;
    everyMatch.search = BenchCorpus::searchWords();
    everyMatch.limit = historySize;
    state.counters["matches"] = double(f.store->list(everyMatch).value().size());
    state.SetLabel(BenchCorpus::searchWords().toStdString());
}
BENCHMARK(BM_Search2Words)->Unit(benchmark::kMicrosecond);

void BM_List1000(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        require(f.store->list(Store::Query()));
}
BENCHMARK(BM_List1000)->Unit(benchmark::kMillisecond);

void BM_Count(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        require(f.store->count());
}
BENCHMARK(BM_Count)->Unit(benchmark::kMicrosecond);

void BM_SourceApps(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        require(f.store->sourceApps());
}
BENCHMARK(BM_SourceApps)->Unit(benchmark::kMicrosecond);

void BM_Projects(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        require(f.store->projects());
}
BENCHMARK(BM_Projects)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
