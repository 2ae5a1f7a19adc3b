#include "StoreFixture.h"

namespace {

class StoreEditsTest : public StoreFixture {
protected:
    Clip formatted(const QString &text)
    {
        Clip clip = textClip(text);
        clip.rtf = QByteArray("{\\rtf1 old}");
        clip.html = u"<b>old</b>"_qs;
        clip.title = u"An old title"_qs;
        return add(clip);
    }
};

} // namespace

// Guards against: an edit that leaves the old hash (the next copy of the new text would make a
// second clip), the old rich forms (a paste would bring the old text back in HTML), or the
// search index on the old words.
TEST_F(StoreEditsTest, anEditReplacesTextHashAndSearchWords)
{
    const Clip before = formatted(u"quarterly figures draft"_qs);
    const Result<Clip> edited = store().editText(before.id, u"annual report final"_qs);
    ASSERT_TRUE(edited.ok()) << qPrintable(edited.error().text);

    const Clip saved = fetch(before.id);
    EXPECT_EQ(saved, edited.value()) << "what the edit returns is what was saved";
    EXPECT_EQ(saved.text, u"annual report final");
    EXPECT_EQ(saved.rtf, std::nullopt);
    EXPECT_EQ(saved.html, std::nullopt);
    EXPECT_EQ(saved.title, std::nullopt);
    EXPECT_EQ(saved.createdAt, before.createdAt);
    EXPECT_EQ(saved.hash, textClip(u"annual report final"_qs).hash);

    EXPECT_EQ(texts(store().search(u"annual"_qs, 10)), QStringList{u"annual report final"_qs});
    EXPECT_EQ(texts(store().search(u"quarterly"_qs, 10)), QStringList());

    // The new text copied again is the same clip, moved up.
    const Result<Store::Added> copied = store().add(textClip(u"annual report final"_qs), std::nullopt);
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(copied.value().clip.id, before.id);
    EXPECT_EQ(store().count().value(), 1);
}

// Guards against: two clips with one text (the hash is unique, so the update would fail or
// one of them be lost with its pin or shortcut).
TEST_F(StoreEditsTest, anEditToAnotherClipsTextMergesKeepingPinAndShortcut)
{
    const struct {
        const char *name;
        bool editedPinned;
        std::optional<QString> editedShortcut;
        bool otherPinned;
        std::optional<QString> otherShortcut;
        bool pinned;
        std::optional<QString> shortcut;
    } cases[] = {
        {"neither pinned nor bound", false, {}, false, {}, false, {}},
        {"the other's pin", false, {}, true, {}, true, {}},
        {"the edited one's pin", true, {}, false, {}, true, {}},
        {"the other's shortcut", false, {}, false, u"4352:9"_qs, false, u"4352:9"_qs},
        {"the edited one's shortcut", false, u"4352:8"_qs, false, {}, false, u"4352:8"_qs},
        {"both bound: the edited one's wins", true, u"4352:8"_qs, true, u"4352:9"_qs, true, u"4352:8"_qs},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(store().clear(true).ok());
        const Clip other = addText(u"the same text"_qs);
        const Clip edited = addText(u"a typo'd text"_qs);
        ASSERT_TRUE(store().setPinned(other.id, c.otherPinned).ok());
        ASSERT_TRUE(store().setShortcut(other.id, c.otherShortcut).ok());
        ASSERT_TRUE(store().setPinned(edited.id, c.editedPinned).ok());
        ASSERT_TRUE(store().setShortcut(edited.id, c.editedShortcut).ok());
        // The other clip was used last: the merged one stays where it was.
        ASSERT_TRUE(store().touch(other.id, tick()).ok());

        const Result<Clip> merged = store().editText(edited.id, u"the same text"_qs);
        ASSERT_TRUE(merged.ok()) << c.name << ": " << qPrintable(merged.error().text);
        EXPECT_EQ(merged.value().id, edited.id) << c.name << ": the edited clip survives";
        EXPECT_EQ(merged.value().pinned, c.pinned) << c.name;
        EXPECT_EQ(merged.value().shortcut, c.shortcut) << c.name;
        EXPECT_EQ(merged.value().lastUsedAt, fetch(edited.id).lastUsedAt) << c.name;
        EXPECT_GT(merged.value().lastUsedAt, edited.lastUsedAt) << c.name << ": the later use of the two";
        EXPECT_EQ(store().clip(other.id).value(), std::nullopt) << c.name;
        EXPECT_EQ(texts(store().recent(10)), QStringList{u"the same text"_qs}) << c.name;
        EXPECT_EQ(fetch(edited.id), merged.value()) << c.name;
    }
}

// Guards against: an empty clip, an image clip given text, or a removed clip brought back.
TEST_F(StoreEditsTest, editsThatAreRefusedChangeNothing)
{
    const Clip text = formatted(u"keep me"_qs);
    const Clip image = add(imageClip(QByteArray("png bytes")), QByteArray("png bytes"));
    const struct {
        const char *name;
        QString id;
        QString text;
    } cases[] = {
        {"empty text", text.id, QString()},
        {"only blanks and line breaks", text.id, u"  \n\t "_qs},
        {"an image clip", image.id, u"words"_qs},
        {"an unknown id", u"00000000-0000-0000-0000-000000000000"_qs, u"words"_qs},
    };
    for (const auto &c : cases) {
        const Result<Clip> edited = store().editText(c.id, c.text);
        EXPECT_FALSE(edited.ok()) << c.name;
    }
    EXPECT_EQ(fetch(text.id), text);
    EXPECT_EQ(fetch(image.id), image);
    EXPECT_EQ(store().count().value(), 2);
}

// Guards against: Save without a change dropping the clip's formatting.
TEST_F(StoreEditsTest, savingTheSameTextKeepsTheClipAsItWas)
{
    const Clip clip = formatted(u"unchanged"_qs);
    const Result<Clip> saved = store().editText(clip.id, u"unchanged"_qs);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(fetch(clip.id), clip);
}

// Guards against: a typed clip that cannot be found, or a second clip for text already there.
TEST_F(StoreEditsTest, aTypedClipIsANewTextClipOrMovesItsTwinUp)
{
    const Clip older = addText(u"already here"_qs);
    addText(u"newer"_qs);

    const Result<Store::Added> typed = store().addTyped(u"typed by hand"_qs, tick());
    ASSERT_TRUE(typed.ok());
    EXPECT_EQ(typed.value().clip.sourceBundleID, std::nullopt);
    EXPECT_EQ(typed.value().clip.kind, Clip::Kind::text);
    EXPECT_EQ(texts(store().search(u"typed"_qs, 10)), QStringList{u"typed by hand"_qs});

    const Result<Store::Added> again = store().addTyped(u"already here"_qs, tick());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().clip.id, older.id);
    EXPECT_EQ(texts(store().recent(1)), QStringList{u"already here"_qs});

    EXPECT_FALSE(store().addTyped(u" \n"_qs, tick()).ok());
    EXPECT_EQ(store().count().value(), 3);
}
