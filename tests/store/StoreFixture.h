/*
 * Gives a test an open Store in a temporary folder, builders for clips, and helpers that turn
 * results into plain lists to compare. SetUp opens the store before the test body runs, and reopen
 * swaps it for a new one on the same folder, so saved clips stay. The builders stamp clips from
 * one shared clock, so a clip built later counts as used later.
 */
#pragma once

#include "store/Store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A store in a fresh temporary data folder, with a clock that moves one second per clip so
// "most recently used" orders are exact.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { reopen(5000); }

    void reopen(int maxClips)
    {
        // The old store is destroyed before the same folder is opened again, so the two never
        // overlap.
        m_store.reset();
        Result<std::unique_ptr<Store>> opened = Store::open(m_folder.path(), maxClips);
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
        m_store = std::move(opened).value();
    }

    Store &store() { return *m_store; }
    QString folder() const { return m_folder.path(); }

    // Moves the clock first, then returns it: the first call gives 09:00:01.
    QDateTime tick() { return m_clock = m_clock.addSecs(1); }

    Clip textClip(const QString &text, const QString &app = QStringLiteral("org.example.Editor"))
    {
        // The source name is the last dotted part of the app id: "org.example.Editor" gives
        // "Editor".
        return Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, app,
                          app.section(u'.', -1), false, tick());
    }

    Clip imageClip(const QByteArray &png, bool screenshot = false)
    {
        return Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, QSize(4, 3), std::nullopt,
                          std::nullopt, screenshot, tick());
    }

    // Adds and returns the saved clip; fails the test on error.
    Clip add(const Clip &clip, const std::optional<QByteArray> &image = std::nullopt)
    {
        Result<Store::Added> added = store().add(clip, image);
        EXPECT_TRUE(added.ok()) << qPrintable(added.error().text);
        return added.ok() ? added.value().clip : Clip();
    }

    Clip addText(const QString &text) { return add(textClip(text)); }

    Clip addAIText(const QString &text)
    {
        Clip clip = textClip(text);
        clip.fromMCP = true;
        return add(clip);
    }

    static QStringList texts(const Result<QList<Clip>> &clips)
    {
        EXPECT_TRUE(clips.ok()) << qPrintable(clips.ok() ? QString() : clips.error().text);
        QStringList list;
        if (clips.ok()) {
            // A clip without text is listed by its kind, so an image shows as "<image>".
            for (const Clip &clip : clips.value())
                list << clip.text.value_or(u"<" + Clip::kindText(clip.kind) + u'>');
        }
        return list;
    }

    static QStringList ids(const QList<Clip> &clips)
    {
        QStringList list;
        for (const Clip &clip : clips)
            list << clip.id;
        return list;
    }

    Clip fetch(const QString &id)
    {
        Result<std::optional<Clip>> found = store().clip(id);
        EXPECT_TRUE(found.ok() && found.value().has_value());
        return found.ok() && found.value() ? *found.value() : Clip();
    }

private:
    // Declared before m_store, so the store is destroyed before its folder is deleted.
    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    QDateTime m_clock = QDateTime(QDate(2025, 6, 18), QTime(9, 0), Qt::UTC);
};
