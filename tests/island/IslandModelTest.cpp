// The island's state without a window: the nine rows, the search, the selection and the key
// table, over a real store in a temporary folder.
#include "island/ClipPreview.h"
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
        return IslandKeys::handle(model, qtKey, modifiers,
                                  {.paste = [this](const Clip &clip) { pasted.append(clip.text.value_or(QString())); },
                                   .close = [this] { ++closed; }});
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
