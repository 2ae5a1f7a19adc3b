// The island's state without a window: the nine rows, the search, the selection and the key
// table, over a real store in a temporary folder.
#include "ui/ClipPreview.h"
#include "island/IslandKeys.h"
#include "island/IslandModel.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

namespace {

class IslandModelTest : public StoreFixture {
protected:
    // Adds n text clips "clip 1" … "clip n"; the last one is the most recent.
    void addClips(int n)
    {
        for (int i = 1; i <= n; ++i)
            addText(u"clip " + QString::number(i));
    }

    static QStringList rowTexts(const IslandModel &model)
    {
        QStringList texts;
        for (const Clip &clip : model.clips())
            texts.append(clip.text.value_or(QString()));
        return texts;
    }

    // The key table with handlers that record what they did.
    bool key(IslandModel &model, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        IslandKeys::Handlers handlers;
        handlers.paste = [this](const Clip &clip) { pasted.append(clip.text.value_or(QString())); };
        handlers.close = [this] { ++closed; };
        return IslandKeys::handle(model, qtKey, modifiers, handlers);
    }

    QStringList pasted;
    int closed = 0;
};

} // namespace

// Guards against: the island showing more than nine clips, or not pinned clips first.
TEST_F(IslandModelTest, showsTheNineLatestPinnedFirstAndFollowsTheStore)
{
    addClips(12);
    const Clip oldest = store().recent(20).value().last();
    ASSERT_TRUE(store().setPinned(oldest.id, true).ok());
    IslandModel model(store());
    ASSERT_EQ(model.clips().size(), 9);
    EXPECT_EQ(rowTexts(model).mid(0, 3), (QStringList{u"clip 1"_qs, u"clip 12"_qs, u"clip 11"_qs}));

    // A write through this store reaches the rows after its commit, on the main thread.
    QSignalSpy refreshed(&model, &IslandModel::clipsChanged);
    addText(u"clip 13"_qs);
    ASSERT_TRUE(refreshed.wait(2000));
    EXPECT_EQ(rowTexts(model).at(1), u"clip 13");
}

// Guards against: blanks counting as a search (Esc would clear instead of close).
TEST_F(IslandModelTest, onlySpacesAndTabsAreBlankInAQuery)
{
    const struct {
        const char *name;
        QString query;
        bool searching;
    } cases[] = {
        {"empty", u""_qs, false},
        {"spaces", u"   "_qs, false},
        {"tabs and spaces", u"\t  \t"_qs, false},
        {"word in spaces", u"  clip "_qs, true},
        {"line break", u"\n"_qs, true},
    };
    IslandModel model(store());
    for (const auto &c : cases) {
        model.setQuery(c.query);
        EXPECT_EQ(model.isSearching(), c.searching) << c.name;
    }
}

TEST_F(IslandModelTest, aQueryOfSpacesKeepsTheLatestAndEscCloses)
{
    addClips(3);
    IslandModel model(store());
    model.setQuery(u"   "_qs);
    EXPECT_EQ(model.clips().size(), 3);
    EXPECT_TRUE(key(model, Qt::Key_Escape));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(model.query(), u"   ") << "Esc closes rather than clearing";
}

TEST_F(IslandModelTest, escClearsASearchFirstAndTheNineComeBack)
{
    addClips(3);
    addText(u"unrelated words"_qs);
    IslandModel model(store());
    model.setQuery(u"unrel"_qs);
    EXPECT_EQ(rowTexts(model), QStringList{u"unrelated words"_qs});
    EXPECT_TRUE(key(model, Qt::Key_Escape));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(model.query(), QString());
    EXPECT_EQ(model.clips().size(), 4);
}

TEST_F(IslandModelTest, aSearchWithoutMatchesLeavesNoRows)
{
    addClips(3);
    IslandModel model(store());
    model.setQuery(u"nothinglikethis"_qs);
    EXPECT_TRUE(model.clips().isEmpty());
    EXPECT_EQ(model.selection(), 0);
    EXPECT_FALSE(model.selectedClip());
}

TEST_F(IslandModelTest, typingResetsTheSelectionToTheFirstRow)
{
    addClips(5);
    IslandModel model(store());
    model.moveSelection(3);
    ASSERT_EQ(model.selection(), 3);
    model.setQuery(u"clip"_qs);
    EXPECT_EQ(model.selection(), 0);
    model.moveSelection(2);
    model.setQuery(u"clip"_qs); // the same text: nothing changes
    EXPECT_EQ(model.selection(), 2);
}

// Guards against: a selection past the end after the selected last row was removed.
// Guards against: the nine rows kept row by row drifting from the nine latest (a moved clip
// shown twice, a pinned clip not lifted, a row removed from a full list leaving eight while
// older clips exist, a trimmed clip left in the rows).
TEST_F(IslandModelTest, rowByRowUpdatesGiveTheNineAFullReadingGives)
{
    reopen(12);
    addClips(11);
    const QList<Clip> all = store().recent(20).value();
    IslandModel model(store());
    const struct {
        const char *name;
        std::function<void()> operation;
    } steps[] = {
        {"a new clip at the top", [&] { addText(u"new"_qs); }},
        {"a shown clip removed", [&] { ASSERT_TRUE(store().remove(all.at(1).id).ok()); }},
        {"an old clip pinned comes up", [&] { ASSERT_TRUE(store().setPinned(all.last().id, true).ok()); }},
        {"a clip moved to the top by use", [&] { ASSERT_TRUE(store().touch(all.at(8).id, tick()).ok()); }},
        {"a copy of a kept text moved up", [&] { addText(u"clip 3"_qs); }},
        {"the oldest trimmed", [&] { addText(u"x"_qs); addText(u"y"_qs); }},
        {"a title written", [&] { ASSERT_TRUE(store().setAI(all.at(0).id, u"Title"_qs, u"terms"_qs).ok()); }},
        {"the pinned clip unpinned", [&] { ASSERT_TRUE(store().setPinned(all.last().id, false).ok()); }},
        {"many removed at once", [&] { ASSERT_TRUE(store().remove(ids(store().recent(5).value())).ok()); }},
    };
    for (const auto &step : steps) {
        QSignalSpy refreshed(&model, &IslandModel::clipsChanged);
        step.operation();
        ASSERT_TRUE(refreshed.wait(2000)) << step.name;
        QCoreApplication::processEvents();
        const IslandModel fresh(store());
        EXPECT_EQ(rowTexts(model), rowTexts(fresh)) << step.name;
        EXPECT_EQ(model.clips(), fresh.clips()) << step.name << ": the rows hold what a reading holds";
    }
}

TEST_F(IslandModelTest, removingTheSelectedLastRowSelectsTheNewLastRow)
{
    addClips(4);
    IslandModel model(store());
    model.moveSelection(-1);
    ASSERT_EQ(model.selection(), 3);
    QSignalSpy refreshed(&model, &IslandModel::clipsChanged);
    ASSERT_TRUE(store().remove(model.clips().last().id).ok());
    ASSERT_TRUE(refreshed.wait(2000));
    EXPECT_EQ(model.selection(), 2);
    EXPECT_EQ(model.selectedClip()->text, u"clip 2");
}

TEST_F(IslandModelTest, arrowsWrapAroundAndDoNothingOnAnEmptyList)
{
    IslandModel empty(store());
    EXPECT_TRUE(key(empty, Qt::Key_Down));
    EXPECT_TRUE(key(empty, Qt::Key_Up));
    EXPECT_EQ(empty.selection(), 0);

    addClips(9);
    IslandModel model(store());
    key(model, Qt::Key_Up);
    EXPECT_EQ(model.selection(), 8) << "Up on the first selects the last";
    key(model, Qt::Key_Down);
    EXPECT_EQ(model.selection(), 0) << "Down on the last selects the first";
    key(model, Qt::Key_Down);
    EXPECT_EQ(model.selection(), 1);
}

// Guards against: keys swallowed that the search field needs, or picks of rows not shown.
TEST_F(IslandModelTest, keyTable)
{
    addClips(3); // rows: clip 3, clip 2, clip 1
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool used;
        QStringList pasted;
    } cases[] = {
        {"return pastes the selection", Qt::Key_Return, Qt::NoModifier, true, {u"clip 3"_qs}},
        {"keypad enter pastes the selection", Qt::Key_Enter, Qt::KeypadModifier, true, {u"clip 3"_qs}},
        {"ctrl+2 pastes the second row", Qt::Key_2, Qt::ControlModifier, true, {u"clip 2"_qs}},
        {"ctrl+3 pastes the third row", Qt::Key_3, Qt::ControlModifier, true, {u"clip 1"_qs}},
        {"ctrl+4 with three rows goes on", Qt::Key_4, Qt::ControlModifier, false, {}},
        {"ctrl+0 goes on", Qt::Key_0, Qt::ControlModifier, false, {}},
        {"a plain digit is typed", Qt::Key_2, Qt::NoModifier, false, {}},
        {"a letter is typed", Qt::Key_A, Qt::NoModifier, false, {}},
        {"ctrl+a keeps its meaning", Qt::Key_A, Qt::ControlModifier, false, {}},
        {"ctrl with the key that types & (no digit) goes on", Qt::Key_Ampersand, Qt::ControlModifier, false, {}},
    };
    for (const auto &c : cases) {
        IslandModel model(store());
        pasted.clear();
        EXPECT_EQ(key(model, c.key, c.modifiers), c.used) << c.name;
        EXPECT_EQ(pasted, c.pasted) << c.name;
    }
}

TEST_F(IslandModelTest, returnAndDigitsWithNoRowsDoNothing)
{
    IslandModel model(store());
    EXPECT_TRUE(key(model, Qt::Key_Return)) << "Return is used even with nothing to paste";
    EXPECT_FALSE(key(model, Qt::Key_1, Qt::ControlModifier));
    EXPECT_FALSE(key(model, Qt::Key_0, Qt::ControlModifier));
    EXPECT_TRUE(pasted.isEmpty());
}

TEST_F(IslandModelTest, previewLinesByKind)
{
    Clip multiLine = textClip(u"\n  first line\nsecond line\r\nthird  \n"_qs);
    Clip files = Clip::make(Clip::Kind::files, u"/home/u/report.pdf\n/home/u/photos/"_qs, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, false, tick());
    Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray("png"), std::nullopt,
                            std::nullopt, std::nullopt, false, tick());
    Clip titled = image;
    titled.title = u"Quarterly chart"_qs;
    Clip screenshot = image;
    screenshot.isScreenshot = true;
    Clip sized = image;
    sized.imageWidth = 640;
    sized.imageHeight = 480;

    EXPECT_EQ(ClipPreview::line(multiLine), u"first line second line third");
    EXPECT_EQ(ClipPreview::line(files), u"report.pdf, photos");
    EXPECT_EQ(ClipPreview::imageCaption(image), u"Image 0 x 0") << "an untitled image without a size";
    EXPECT_EQ(ClipPreview::imageCaption(sized), u"Image 640 x 480");
    EXPECT_EQ(ClipPreview::imageCaption(screenshot), u"Screenshot");
    EXPECT_EQ(ClipPreview::imageCaption(titled), u"Quarterly chart");
}

// Guards against: a blob name that leaves the blob folder being read.
TEST_F(IslandModelTest, onlyAPlainNameInsideTheBlobFolderIsRead)
{
    Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray("png"), std::nullopt,
                            std::nullopt, std::nullopt, false, tick());
    image.imageFile = u"../../.ssh/id_ed25519"_qs;
    EXPECT_EQ(ClipPreview::imagePath(image, u"/data/blobs"_qs), u"/data/blobs/id_ed25519");
    image.imageFile.reset();
    EXPECT_EQ(ClipPreview::imagePath(image, u"/data/blobs"_qs), QString());
}

TEST_F(IslandModelTest, draggingOutHandsOverWhatOtherAppsTake)
{
    const QByteArray png = testPng(4, 3);
    const Clip image = add(imageClip(png), png);
    const Clip text = addText(u"dragged words"_qs);
    const Clip files = add(Clip::make(Clip::Kind::files, u"/tmp/a.txt\n/tmp/b.txt"_qs, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, false, tick()));

    EXPECT_EQ(ClipPreview::dragData(text, store().blobsDirectory())->text(), u"dragged words");
    EXPECT_EQ(ClipPreview::dragData(image, store().blobsDirectory())->data(u"image/png"_qs), png);
    const QList<QUrl> urls = ClipPreview::dragData(files, store().blobsDirectory())->urls();
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(u"/tmp/a.txt"_qs)}) << "the first file only";
}

// Guards against: a search stopped at nine matches, Down wrapping to the top after the ninth,
// and Ctrl+digits that pick rows no longer in view.
TEST_F(IslandModelTest, aSearchGoesOnPastNineAndDigitsPickTheRowsInView)
{
    for (int i = 1; i <= 60; ++i)
        addText(u"match " + QString::number(i));
    addText(u"other"_qs);
    IslandModel model(store());
    ASSERT_EQ(model.clips().size(), IslandModel::rowCount) << "without a search: the nine latest";

    model.setQuery(u"match"_qs);
    ASSERT_EQ(model.clips().size(), 50) << "a search lists up to fifty";
    for (int i = 0; i < 9; ++i)
        key(model, Qt::Key_Down);
    EXPECT_EQ(model.selection(), 9) << "Down past the ninth goes on";
    EXPECT_EQ(model.firstShown(), 1) << "the rows in view follow";
    key(model, Qt::Key_1, Qt::ControlModifier);
    key(model, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(pasted, (QStringList{u"match 59"_qs, u"match 51"_qs})) << "numbered within the rows in view";

    key(model, Qt::Key_Up);
    key(model, Qt::Key_Up);
    EXPECT_EQ(model.firstShown(), 1) << "Up within the view scrolls nothing";
    for (int i = 0; i < 7; ++i)
        key(model, Qt::Key_Up);
    EXPECT_EQ(model.selection(), 0);
    EXPECT_EQ(model.firstShown(), 0);
    key(model, Qt::Key_Up);
    EXPECT_EQ(model.selection(), 49) << "Up on the first wraps to the last of the fifty";
    EXPECT_EQ(model.firstShown(), 41);

    model.setQuery(u"match 6"_qs); // "match 6" and "match 60"
    EXPECT_EQ(model.firstShown(), 0) << "a new search starts at the top";
    model.setFirstShown(40);
    EXPECT_EQ(model.firstShown(), 0) << "never past the rows there are";
}

// Guards against: the island holding (and its rows shaping) whole texts of megabytes: nine
// such clips froze it for tens of seconds. The rows hold previews; a pick still hands on the
// whole text.
TEST_F(IslandModelTest, bigTextsAreHeldAsPreviewsAndPickedWhole)
{
    const QString line = u"word "_qs.repeated(20) + u'\n';
    const QString big = line.repeated(2'000); // 200 KB: a hundred times the preview
    for (int i = 0; i < 9; ++i)
        addText(QString::number(i) + big);
    IslandModel model(store());
    ASSERT_EQ(model.clips().size(), 9);
    for (const Clip &clip : model.clips()) {
        EXPECT_LE(clip.text.value_or(QString()).size(), IslandModel::previewLength);
        EXPECT_FALSE(clip.rtf);
        EXPECT_LE(ClipPreview::line(clip).size(), ClipPreview::lineLength) << "what a row elides";
    }
    model.setQuery(u"word"_qs);
    ASSERT_EQ(model.clips().size(), 9);
    EXPECT_LE(model.clips().first().text->size(), IslandModel::previewLength) << "search results too";

    const std::optional<Clip> whole = model.whole(model.clips().first());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text, u'8' + big);
}

// Guards against: keys on the selected clip that act on another clip, or that take Delete and
// Ctrl+C from a search field that needs them.
TEST_F(IslandModelTest, rowKeysActOnTheSelectedClip)
{
    addClips(3); // rows: clip 3, clip 2, clip 1
    const IslandKeys::Field editing{.textAfterCursor = true, .hasSelection = false};
    const IslandKeys::Field selecting{.textAfterCursor = false, .hasSelection = true};
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        IslandKeys::Field field;
        bool undoable;
        bool used;
        QString done;
    } cases[] = {
        {"delete removes", Qt::Key_Delete, Qt::NoModifier, {}, false, true, u"remove clip 2"_qs},
        {"delete with text after the cursor edits", Qt::Key_Delete, Qt::NoModifier, editing, false, false, {}},
        {"delete with selected text edits", Qt::Key_Delete, Qt::NoModifier, selecting, false, false, {}},
        {"ctrl+p pins", Qt::Key_P, Qt::ControlModifier, {}, false, true, u"pin clip 2"_qs},
        {"ctrl+q queues", Qt::Key_Q, Qt::ControlModifier, {}, false, true, u"queue clip 2"_qs},
        {"ctrl+c copies", Qt::Key_C, Qt::ControlModifier, editing, false, true, u"copy clip 2"_qs},
        {"ctrl+c with selected text copies that text", Qt::Key_C, Qt::ControlModifier, selecting, false, false, {}},
        {"the menu key opens the row's menu", Qt::Key_Menu, Qt::NoModifier, {}, false, true, u"menu 1"_qs},
        {"shift+f10 opens it too", Qt::Key_F10, Qt::ShiftModifier, {}, false, true, u"menu 1"_qs},
        {"f10 alone goes on", Qt::Key_F10, Qt::NoModifier, {}, false, false, {}},
        {"ctrl+z brings back a removal", Qt::Key_Z, Qt::ControlModifier, {}, true, true, u"undo"_qs},
        {"ctrl+z with nothing removed is the field's", Qt::Key_Z, Qt::ControlModifier, {}, false, false, {}},
        {"p alone is typed", Qt::Key_P, Qt::NoModifier, {}, false, false, {}},
    };
    for (const auto &c : cases) {
        IslandModel model(store());
        model.setSelection(1);
        QStringList done;
        auto record = [&](const QString &verb) {
            return [&done, verb](const Clip &clip) { done.append(verb + u' ' + clip.text.value_or(QString())); };
        };
        const IslandKeys::Handlers handlers{
            .paste = record(u"paste"_qs),
            .close = [&] { done.append(u"close"_qs); },
            .copy = record(u"copy"_qs),
            .togglePin = record(u"pin"_qs),
            .enqueue = record(u"queue"_qs),
            .remove = record(u"remove"_qs),
            .undo = [&] {
                if (c.undoable)
                    done.append(u"undo"_qs);
                return c.undoable;
            },
            .menu = [&](int row) { done.append(u"menu " + QString::number(row)); },
            .pasteOtherForm = record(u"other form"_qs),
        };
        EXPECT_EQ(IslandKeys::handle(model, c.key, c.modifiers, handlers, c.field), c.used) << c.name;
        EXPECT_EQ(done, c.done.isEmpty() ? QStringList() : QStringList{c.done}) << c.name;
    }
}

// Guards against: highlights inside words (the search matches word starts only), or
// highlights that miss a second word of the query.
TEST_F(IslandModelTest, matchedWordStartsForHighlighting)
{
    using Matches = QList<std::pair<qsizetype, qsizetype>>;
    const struct {
        const char *name;
        QString line;
        QString query;
        Matches matches;
    } cases[] = {
        {"a word start, any case", u"Apple pie"_qs, u"app"_qs, {{0, 3}}},
        {"inside a word is no match", u"pineapple"_qs, u"app"_qs, {}},
        {"after punctuation, every time", u"re-apply, APPLE"_qs, u"app"_qs, {{3, 3}, {10, 3}}},
        {"each word of the query", u"one two"_qs, u"tw  on"_qs, {{0, 2}, {4, 2}}},
        {"the longest word wins", u"abcdef"_qs, u"a abc"_qs, {{0, 3}}},
        {"no query", u"anything"_qs, u"  "_qs, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClipPreview::wordStartMatches(c.line, c.query), c.matches) << c.name;
}

// Guards against: every copy running a closed island's last search again (a one-letter search
// over a large history costs more than the copy's own save), and against that search's rows
// being stale once the island opens.
TEST_F(IslandModelTest, aClosedIslandSearchesAgainOnlyWhenItOpens)
{
    addClips(3);
    IslandModel model(store());
    model.setExpanded(true);
    model.setQuery(u"clip"_qs);
    model.setExpanded(false); // picked a row: closed, the search still typed
    QSignalSpy refreshed(&model, &IslandModel::clipsChanged);
    addText(u"clip 4"_qs);
    EXPECT_FALSE(refreshed.wait(500)) << "no search while closed";
    EXPECT_EQ(rowTexts(model).first(), u"clip 3"_qs);

    model.setExpanded(true);
    EXPECT_EQ(rowTexts(model), (QStringList{u"clip 4"_qs, u"clip 3"_qs, u"clip 2"_qs, u"clip 1"_qs}));

    // Open, a search follows the history at once.
    addText(u"clip 5"_qs);
    ASSERT_TRUE(refreshed.wait(2000));
    EXPECT_EQ(rowTexts(model).first(), u"clip 5"_qs);
}
