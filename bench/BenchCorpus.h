#pragma once

#include "store/Store.h"

#include <QString>

#include <functional>
#include <random>

// A history of realistic clips for benchmarks: prose, commands, links and code from a few
// dozen apps and projects, mostly 20 to 400 characters, a few of 20,000 and more.
class BenchCorpus {
public:
    explicit BenchCorpus(quint32 seed = 42) : m_random(seed) {}

    // One clip's text; about one in 400 is very long.
    QString text();

    // A new text clip with a source app and sometimes a project, used at `when`.
    Clip clip(const QDateTime &when);

    // Fills the store's folder with count clips in one transaction (far faster than adding
    // them one by one), oldest first, one second apart. adjust, when given, may change each
    // clip (by its index) before it is stored. schemaSteps: how many of the schema's steps the
    // history has (a history an older version made), or all of them.
    static Result<void> fill(const QString &folder, int count, quint32 seed = 42,
                             const std::function<void(Clip &, int index)> &adjust = {}, int schemaSteps = -1);

    // Word starts for searches: one letter and two letters, each beginning words of most
    // clips, and two word starts of middling frequency.
    static QString searchLetter();
    static QString searchTwoLetters();
    static QString searchWords();

    // A valid one-pixel PNG file, for image clips whose pixels no figure reads.
    static QByteArray tinyPng();

private:
    QString words(int minimumLength);
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::mt19937 m_random;
};
