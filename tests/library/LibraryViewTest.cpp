// The Library's window parts on Qt's offscreen platform with fake desktop services: the row
// menu's titles and targets, the detail column, the clip detail's buttons, information line
// and shortcut field.
#include "library/ClipDetail.h"
#include "library/FileIcons.h"
#include "library/ImagePreview.h"
#include "library/JoinedClip.h"
#include "library/LibraryModel.h"
#include "library/LibraryRow.h"
#include "library/LibrarySidebar.h"
#include "library/LibraryView.h"
#include "library/StoredImage.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/ShortcutRecorder.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QToolButton>

#include <sys/stat.h>

namespace {

QStringList titles(const QMenu &menu)
{
    QStringList list;
    for (const QAction *action : menu.actions())
        list.append(action->isSeparator() ? u"--"_qs : action->text());
    return list;
}

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the views asked the actions to do, one line each: "paste a", "queue a,b".
class Recorder {
public:
    LibraryActions actions()
    {
        auto names = [](const QList<Clip> &clips) {
            QStringList list;
            for (const Clip &clip : clips)
                list.append(clip.text.value_or(u"?"_qs));
            return list.join(u',');
        };
        return {
            .paste = [this](const Clip &clip) { calls.append(u"paste " + clip.text.value_or(QString())); },
            .copy = [this](const Clip &clip) { calls.append(u"copy " + clip.text.value_or(QString())); },
            .queue = [this, names](const QList<Clip> &clips) { calls.append(u"queue " + names(clips)); },
            .togglePin = [this](const Clip &clip) { calls.append(u"pin " + clip.text.value_or(QString())); },
            .remove = [this, names](const QList<Clip> &clips) { calls.append(u"remove " + names(clips)); },
            .setShortcut =
                [this](const Clip &, const std::optional<KeyCombo> &combo) {
                    calls.append(u"shortcut " + (combo ? combo->storage() : u"none"_qs));
                },
            .sendToAgent = [this](const Clip &, const VelvixLink::Agent &agent) { calls.append(u"send " + agent.name); },
            .pasteOtherForm = [this](const Clip &clip) { calls.append(u"other form " + clip.text.value_or(QString())); },
            .editText = {},
            .addTyped = {},
        };
    }

    QStringList calls;
};

class LibraryViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        for (const QString &key : {PrefKey::shortcutIsland, PrefKey::shortcutLibrary, PrefKey::shortcutQueue})
            Defaults::shared().remove(key);
        platform::Services services;
        services.workspace = &m_workspace;
        services.keyboardLayout = &m_layout;
        platform::install(services);
        m_layout.setCharacter(40, u"k"_qs);
        m_layout.setCharacter(45, u"n"_qs);
    }

    void TearDown() override { platform::install({}); }

    Clip withSource(Clip clip, std::optional<QString> name, std::optional<QString> project = std::nullopt)
    {
        clip.sourceName = std::move(name);
        clip.project = std::move(project);
        return clip;
    }

    platform::FakeWorkspace m_workspace;
    platform::FakeKeyboardLayout m_layout;
    Recorder m_recorder;
};

} // namespace

// Guards against: a row menu acting on the selection when the click was outside it, or on
// the clicked row alone when it was one of several selected.
TEST_F(LibraryViewTest, theRowMenuActsOnTheSelectionOnlyWhenTheClickIsInsideIt)
{
    const Clip a = addText(u"a"_qs), b = addText(u"b"_qs), c3 = addText(u"c"_qs), d = addText(u"d"_qs);
    LibraryModel model(store());
    model.setShown(true);
    LibraryView view(model, m_recorder.actions());
    model.setSelection({a.id, b.id, c3.id});

    const struct {
        const char *name;
        Clip clicked;
        QStringList titles;
        QStringList calls; // triggering every item in turn
    } cases[] = {
        {"inside a selection of three", b,
         {u"Paste"_qs, u"Copy 3 Clips"_qs, u"Pin"_qs, u"Add 3 Clips to Paste Queue"_qs, u"--"_qs, u"Remove 3 Clips"_qs},
         {u"paste b"_qs, u"copy c\nb\na"_qs, u"pin b"_qs, u"queue c,b,a"_qs, u"remove c,b,a"_qs}},
        {"outside it", d,
         {u"Paste"_qs, u"Copy"_qs, u"Pin"_qs, u"Add to Paste Queue"_qs, u"--"_qs, u"Remove from Snipwell"_qs},
         {u"paste d"_qs, u"copy d"_qs, u"pin d"_qs, u"queue d"_qs, u"remove d"_qs}},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<QMenu> menu = view.rowMenu(c.clicked);
        EXPECT_EQ(titles(*menu), c.titles) << c.name;
        m_recorder.calls.clear();
        for (QAction *action : menu->actions())
            action->trigger();
        EXPECT_EQ(m_recorder.calls, c.calls) << c.name;
    }

    ASSERT_TRUE(store().setPinned(d.id, true).ok());
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(*view.rowMenu(model.list().clipAt(0))).at(2), u"Unpin") << "a pinned clicked clip";
}

// Guards against: copying several clips losing all but one, a file list pasted as bare paths
// into a text, or files alone not handed over as files.
TEST(JoinedClipTest, severalClipsBecomeOneTextOrOneFileList)
{
    const auto clip = [](Clip::Kind kind, const QString &text) {
        return Clip::make(kind, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                          QDateTime::currentDateTimeUtc());
    };
    const Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray("png"), QSize(1, 1),
                                  std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    const struct {
        const char *name;
        QList<Clip> clips;
        Clip::Kind kind;
        QString text;
    } cases[] = {
        {"texts", {clip(Clip::Kind::text, u"one"_qs), clip(Clip::Kind::text, u"two\nlines"_qs)}, Clip::Kind::text,
         u"one\ntwo\nlines"_qs},
        {"files_only", {clip(Clip::Kind::files, u"/a/x.pdf\n/a/y.txt"_qs), clip(Clip::Kind::files, u"/b/z"_qs)},
         Clip::Kind::files, u"/a/x.pdf\n/a/y.txt\n/b/z"_qs},
        {"files_among_texts_as_addresses_images_add_nothing",
         {clip(Clip::Kind::text, u"see"_qs), image, clip(Clip::Kind::files, u"/a/my file.pdf"_qs)}, Clip::Kind::text,
         u"see\nfile:///a/my%20file.pdf"_qs},
    };
    for (const auto &c : cases) {
        const Clip joined = JoinedClip::of(c.clips);
        EXPECT_EQ(joined.kind, c.kind) << c.name;
        EXPECT_EQ(joined.text, c.text) << c.name;
        EXPECT_TRUE(joined.id.isEmpty()) << c.name;
    }
}

// Guards against: the detail column out of step with the list's selection, or a list whose
// selection forgets the model's after the rows were read again.
TEST_F(LibraryViewTest, theDetailColumnFollowsTheSelection)
{
    const Clip a = addText(u"a"_qs), b = addText(u"b"_qs);
    LibraryModel model(store());
    model.setShown(true);
    LibraryView view(model, m_recorder.actions());
    EXPECT_EQ(view.detailText(), u"Select a clip");
    EXPECT_EQ(view.emptyText(), QString());

    view.list()->selectionModel()->select(view.list()->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(model.selection(), QSet<QString>{a.id}) << "the list's selection reaches the model";
    EXPECT_TRUE(view.detailText().startsWith(u"From Editor, first copied"_qs)) << qPrintable(view.detailText());

    model.setSelection({a.id, b.id});
    EXPECT_EQ(view.detailText(), u"2 clips selected");
    EXPECT_EQ(view.queueButton()->text(), u"Add to Paste Queue (Ctrl+Super+N pastes the next)");
    EXPECT_EQ(view.removeButton()->text(), u"Remove 2 Clips");
    EXPECT_EQ(view.list()->selectionModel()->selectedRows().size(), 2);
    view.queueButton()->click();
    EXPECT_EQ(view.copyButton()->text(), u"Copy 2 Clips");
    view.copyButton()->click();
    view.list()->setFocus();
    QTest::keyClick(view.list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_recorder.calls, (QStringList{u"queue b,a"_qs, u"copy b\na"_qs, u"copy b\na"_qs}))
        << "the button and Ctrl+C copy every selected clip";

    // A new clip moves the rows down; the selection stays on the same clips. The store's
    // change reaches the model two event-loop turns after the commit.
    addText(u"c"_qs);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.list()->model()->rowCount(), 3);
    EXPECT_EQ(view.list()->selectionModel()->selectedRows().size(), 2);
    EXPECT_FALSE(view.list()->selectionModel()->isRowSelected(0, {})) << "the new first row is not selected";

    model.setSearch(u"zebra"_qs);
    EXPECT_EQ(view.emptyText(), u"No clips match");
    EXPECT_EQ(view.detailText(), u"Select a clip");
}

// Guards against: buttons that promise what the clip cannot do (reveal a text, open a link
// that is no address, send an image to a terminal), and a wrong information line.
TEST_F(LibraryViewTest, theDetailShowsTheButtonsAndInformationTheClipKindAllows)
{
    const QString file = folder() + u"/report.pdf";
    QFile(file).open(QIODevice::WriteOnly);
    Clip image = add(imageClip(png({40, 30}), true), png({40, 30}));
    Clip twelve = add(withSource(textClip(u"twelve chars"_qs), std::nullopt));
    Clip link = add(withSource(textClip(u"https://example.org/a"_qs), u"Firefox"_qs, u"web"_qs));
    Clip files = add(Clip::make(Clip::Kind::files, file + u"\n/gone/elsewhere.txt", std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, u"Files"_qs, false, tick()));
    Clip missingFile = add(Clip::make(Clip::Kind::files, u"/gone/nowhere.txt"_qs, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, false, tick()));
    const QList<VelvixLink::Agent> agents{{u"claude"_qs, u"Claude in api"_qs, QString()}};
    Clip formatted = twelve;
    formatted.html = u"<b>twelve chars</b>"_qs;
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    auto copied = [&](const Clip &clip) -> QString {
        return u"first copied 18 Jun 2025 " + locale.toString(clip.createdAt.toLocalTime().time(), QLocale::ShortFormat);
    };

    const struct {
        const char *name;
        Clip clip;
        bool reveal, openLink, agents;
        QString info;
    } cases[] = {
        {"text of 12 characters from an unknown app", twelve, false, false, true,
         u"From unknown, " + copied(twelve) + u", 12 characters"},
        {"link with a project", link, false, true, true,
         u"From Firefox, " + copied(link) + u", project web, 21 characters"},
        {"text copied with its HTML", formatted, false, false, true,
         u"From unknown, " + copied(formatted) + u", 12 characters, formatted"},
        {"screenshot", image, true, false, false, u"From unknown, " + copied(image)},
        {"files", files, true, false, true, u"From Files, " + copied(files)},
        {"files gone from the disk", missingFile, false, false, true, u"From unknown, " + copied(missingFile)},
    };
    ClipDetail detail(store().blobsDirectory(), m_recorder.actions());
    for (const auto &c : cases) {
        detail.setClip(c.clip, agents);
        EXPECT_EQ(detail.revealButton()->isVisibleTo(&detail), c.reveal) << c.name;
        EXPECT_EQ(detail.openLinkButton()->isVisibleTo(&detail), c.openLink) << c.name;
        EXPECT_EQ(detail.agentsButton()->isVisibleTo(&detail), c.agents) << c.name;
        EXPECT_EQ(ClipDetail::informationLine(c.clip, locale), c.info) << c.name;
    }

    // A link clip whose text is no address offers no "Open Link".
    Clip notAddress = link;
    notAddress.text = u"https://"_qs;
    EXPECT_FALSE(ClipDetail::linkAddress(notAddress).isValid());

    detail.setClip(link, agents);
    detail.openLinkButton()->click();
    EXPECT_EQ(m_workspace.opened(), QList<QUrl>{QUrl(u"https://example.org/a"_qs)});
    detail.setClip(files, agents);
    detail.revealButton()->click();
    EXPECT_TRUE(waitUntil([&] { return m_workspace.revealed() == QStringList{file}; }))
        << "without a file manager on the bus, the folder opens";
    detail.agentsButton()->menu()->actions().first()->trigger();
    detail.removeButton()->click();
    EXPECT_EQ(m_recorder.calls, (QStringList{u"send claude"_qs, u"remove " + *files.text}));
}

// Guards against: an image pane showing a stale image, or the read text hidden or shown
// wrongly.
TEST_F(LibraryViewTest, anImageShowsItselfAndItsReadTextWhenThereIsAny)
{
    Clip read = add(imageClip(png({40, 30}), true), png({40, 30}));
    ASSERT_TRUE(store().setOCRText(read.id, u"Invoice 42"_qs).ok());
    read = fetch(read.id);
    Clip silent = add(imageClip(png({20, 10})), png({20, 10}));
    Clip unreadable = add(imageClip(png({8, 8})), png({8, 8}));
    QFile::resize(ClipDetail::fileAddress(unreadable, store().blobsDirectory()), 10);

    ClipDetail detail(store().blobsDirectory(), m_recorder.actions());
    detail.setClip(read, {});
    ASSERT_TRUE(waitUntil([&] { return !detail.isLoadingImage(); }));
    EXPECT_EQ(detail.imageView()->image().size(), QSize(40, 30));
    EXPECT_TRUE(detail.readTextToggle()->isVisibleTo(&detail));
    detail.setClip(silent, {});
    ASSERT_TRUE(waitUntil([&] { return !detail.isLoadingImage(); }));
    EXPECT_EQ(detail.imageView()->image().size(), QSize(20, 10));
    EXPECT_FALSE(detail.readTextToggle()->isVisibleTo(&detail));
    detail.setClip(unreadable, {});
    ASSERT_TRUE(waitUntil([&] { return !detail.isLoadingImage(); }));
    EXPECT_TRUE(detail.imageView()->image().isNull()) << "a blob that cannot be read shows no image";
    EXPECT_TRUE(detail.information().startsWith(u"From unknown"_qs)) << "the rest of the pane stays";

    // Chosen quickly one after the other: the last choice shows, whatever finishes first.
    detail.setClip(read, {});
    detail.setClip(silent, {});
    ASSERT_TRUE(waitUntil([&] { return !detail.isLoadingImage(); }));
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(detail.imageView()->image().size(), QSize(20, 10));
}

// Guards against: selecting an image whose stored file was replaced by a FIFO, a device or a
// link out of the image folder freezing the window for good (or reading a device without
// end), and a file that cannot be shown leaving the pane blank without a word.
TEST_F(LibraryViewTest, anImageFileThatIsNoRegularFileInTheImageFolderIsNeverOpened)
{
    struct Case {
        const char *name;
        std::function<void(const QString &path)> replace;
    };
    const QString outside = QDir(testHome()).filePath(u"outside.png"_qs);
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.write(png({5, 5}));
    outsideFile.close();
    const QList<Case> cases = {
        {"fifo", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"link_to_dev_zero", [](const QString &path) { ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, path)); }},
        {"link_out_of_the_folder", [&](const QString &path) { ASSERT_TRUE(QFile::link(outside, path)); }},
    };
    ClipDetail detail(store().blobsDirectory(), m_recorder.actions());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Clip clip = add(imageClip(png({6, 6})), png({6, 6}));
        const QString path = ClipDetail::fileAddress(clip, store().blobsDirectory());
        ASSERT_TRUE(QFile::remove(path));
        c.replace(path);
        detail.setClip(clip, {});
        EXPECT_TRUE(waitUntil([&] { return !detail.isLoadingImage(); }, 5000)) << "the read gave up";
        EXPECT_TRUE(detail.imageView()->image().isNull());
    }

    // An image whose pixels pass the reader's limit (lowered here to 1 MB, from 256) says so.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    const QByteArray large = png({600, 600});
    detail.setClip(add(imageClip(large), large), {});
    ASSERT_TRUE(waitUntil([&] { return !detail.isLoadingImage(); }));
    EXPECT_TRUE(detail.imageView()->image().isNull());
    EXPECT_EQ(detail.imageView()->message(), u"This image is too large to show"_qs);
}

// Guards against: an image one pixel wide or high shown as nothing at all.
TEST_F(LibraryViewTest, aHairlineImageIsDrawnAFewPixelsWide)
{
    ImagePreview preview;
    preview.resize(300, 300);
    preview.setImage(QImage::fromData(png({1, 200})));
    preview.show();
    QImage drawn(preview.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    preview.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags()); // the image alone, no background
    int painted = 0;
    for (int x = 0; x < drawn.width(); ++x)
        painted += qAlpha(drawn.pixel(x, 100)) > 0 ? 1 : 0;
    EXPECT_GE(painted, ImagePreview::minimumSide);
}

// Guards against: the shortcut field writing the store when nothing changed (every selection
// would re-register the shortcuts), or not writing a cleared shortcut.
TEST_F(LibraryViewTest, theShortcutFieldWritesOnlyRealChanges)
{
    Clip withShortcut = textClip(u"has one"_qs);
    withShortcut.shortcut = u"4352:40"_qs; // Ctrl+Super+K
    withShortcut = add(withShortcut);
    const Clip without = addText(u"has none"_qs);

    ClipDetail detail(store().blobsDirectory(), m_recorder.actions());
    detail.setClip(withShortcut, {});
    detail.setClip(without, {});
    detail.setClip(withShortcut, {});
    EXPECT_EQ(detail.shortcutRecorder()->button()->text(), u"Ctrl+Super+K");
    EXPECT_TRUE(m_recorder.calls.isEmpty()) << "showing clips writes nothing";

    // The same combination recorded again changes nothing.
    ShortcutRecorder &recorder = *detail.shortcutRecorder();
    recorder.setRecording(true);
    QKeyEvent same(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier, 40, 0, 0);
    QCoreApplication::sendEvent(recorder.button(), &same);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(m_recorder.calls.isEmpty());

    recorder.clearButton()->click();
    EXPECT_EQ(m_recorder.calls, QStringList{u"shortcut none"_qs});

    detail.setClip(without, {});
    recorder.setRecording(true);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_N, Qt::AltModifier | Qt::MetaModifier, 45, 0, 0);
    QCoreApplication::sendEvent(recorder.button(), &other);
    EXPECT_EQ(m_recorder.calls.last(), u"shortcut 6144:45");
}

// Guards against: a huge text clip laid out whole in the row (its title is two lines).
TEST_F(LibraryViewTest, aRowTitleIsTheStartOfAText)
{
    Clip huge = textClip(u"  \n first line\nsecond " + QString(100000, u'x') + u"  ");
    EXPECT_EQ(LibraryRow::title(huge).left(17), u"first line\nsecond");
    EXPECT_LT(LibraryRow::title(huge).size(), 1000);
    huge.title = u"A title"_qs;
    EXPECT_EQ(LibraryRow::title(huge), u"A title");

    Clip clip = textClip(u"x"_qs);
    clip.sourceName = u"Velvix"_qs;
    clip.sourceDetail = u"build"_qs;
    clip.project = u"api"_qs;
    clip.shortcut = u"4352:40"_qs;
    clip.lastUsedAt = QDateTime::currentDateTimeUtc().addSecs(-300);
    EXPECT_EQ(LibraryRow::details(clip, QDateTime::currentDateTimeUtc()),
              (QStringList{u"Velvix: build"_qs, u"api"_qs, u"5 minutes ago"_qs, u"Ctrl+Super+K"_qs}));
    clip.shortcut = u"junk"_qs;
    clip.sourceName.reset();
    clip.sourceDetail.reset();
    EXPECT_EQ(LibraryRow::details(clip, QDateTime::currentDateTimeUtc()).size(), 2) << "unreadable parts are left out";
}

// Guards against: a terminal section offered while the terminal is not running, an empty
// section shown, and a sidebar choice that does not reach the query.
TEST_F(LibraryViewTest, theSidebarShowsTheSectionsThatHaveRowsAndSetsTheQuery)
{
    LibraryModel model(store());
    model.setShown(true);
    LibrarySidebar sidebar(model);
    EXPECT_EQ(sidebar.sections(), QStringList{u"Stash"_qs}) << "no clips name an app";

    Clip fromPane = textClip(u"npm test"_qs, u"net.brindlecove.velvix"_qs);
    fromPane.project = u"shop"_qs;
    add(fromPane);
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar.sections(), (QStringList{u"Stash"_qs, u"Apps"_qs})) << "projects wait for a running terminal";
    model.setTerminal(true, {});
    EXPECT_EQ(sidebar.sections(), (QStringList{u"Stash"_qs, u"Velvix Projects"_qs, u"Apps"_qs}));

    QTreeWidgetItem *project = sidebar.topLevelItem(1)->child(0);
    EXPECT_EQ(project->text(0), u"shop");
    EXPECT_EQ(project->text(1), u"1");
    sidebar.setCurrentItem(project);
    EXPECT_EQ(model.query().project, u"shop"_qs);
    QTreeWidgetItem *images = sidebar.topLevelItem(0)->child(4);
    EXPECT_EQ(images->text(0), u"Images");
    sidebar.setCurrentItem(images);
    EXPECT_EQ(model.tag(), FilterTag::ofFilter(Store::Query::Filter::images));

    // A choice made elsewhere (the terminal went away) shows in the sidebar.
    model.setTag(FilterTag::ofApp(u"net.brindlecove.velvix"_qs));
    ASSERT_EQ(sidebar.selectedItems().size(), 1);
    EXPECT_EQ(sidebar.selectedItems().first()->text(0), u"velvix");
}

// Guards against: a text of one enormous line (minified JSON, a log) laid out at once, which
// freezes the window; the text shown must still be the clip's, only broken into pieces.
TEST_F(LibraryViewTest, aVeryLongLineIsShownInPieces)
{
    const QString line = QString(10000, u'a') + u"\nshort\n" + QString(5000, u'b');
    ClipDetail detail(store().blobsDirectory(), m_recorder.actions());
    detail.setClip(add(textClip(line)), {});
    EXPECT_EQ(detail.textView()->document()->blockCount(), 6) << "4096 + 4096 + 1808, short, 4096 + 904";
    EXPECT_EQ(detail.textView()->toPlainText().remove(u'\n'), QString(line).remove(u'\n'));
    EXPECT_TRUE(detail.information().endsWith(u", 15007 characters"_qs)) << qPrintable(detail.information());

    detail.setClip(add(textClip(u"two\nlines"_qs)), {});
    EXPECT_EQ(detail.textView()->toPlainText(), u"two\nlines") << "ordinary texts as they are";
}

// Guards against: a file clip drawn with one generic icon, or its source app's, instead of
// its type's from the icon theme.
TEST_F(LibraryViewTest, aFileShowsTheIconOfItsTypeFromTheTheme)
{
    QTemporaryDir themes;
    const QString folder = themes.filePath(u"test-theme/16x16/mimetypes"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.filePath(u"test-theme/index.theme"_qs));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Test\nDirectories=16x16/mimetypes\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n");
    index.close();
    for (const QString &name : {u"application-pdf"_qs, u"text-plain"_qs}) {
        QFile icon(folder + u'/' + name + u".png");
        ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
        icon.write(png({16, 16}));
    }
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    });
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(u"test-theme"_qs);

    EXPECT_EQ(FileIcons::forPath(u"/nowhere/report.pdf"_qs).name(), u"application-pdf"_qs);
    EXPECT_EQ(FileIcons::forPath(u"/nowhere/notes.txt"_qs).name(), u"text-plain"_qs);
    EXPECT_FALSE(FileIcons::forPath(u"/nowhere/unknown.qqq"_qs).isNull()) << "a type without an icon gets one";
}

// Guards against: "3 minutes ago" left on screen for an hour, and a hidden window woken every
// minute for nothing.
TEST_F(LibraryViewTest, theRowsAreDrawnAgainEveryMinuteOnlyWhileShown)
{
    LibraryModel model(store());
    model.setShown(true);
    LibraryView view(model, m_recorder.actions());
    EXPECT_FALSE(view.clock().isActive());
    view.show();
    EXPECT_TRUE(view.clock().isActive());
    EXPECT_EQ(view.clock().interval(), 60 * 1000);
    view.hide();
    EXPECT_FALSE(view.clock().isActive());
}

// Guards against: menu items and the information line that stay English for a German user,
// counts put into a sentence without the language's plural form, or an English date.
TEST_F(LibraryViewTest, theRowMenuAndInformationSpeakTheUsersLanguage)
{
    const LanguageGuard german(u"de"_qs);
    const Clip a = addText(u"a"_qs), b = addText(u"b"_qs), c3 = addText(u"twelve chars"_qs), d = addText(u"d"_qs);
    LibraryModel model(store());
    LibraryView view(model, m_recorder.actions());
    model.setSelection({a.id, b.id, c3.id});

    EXPECT_EQ(titles(*view.rowMenu(b)), (QStringList{u"Einfügen"_qs, u"3 Einträge kopieren"_qs, u"Anheften"_qs,
                                                     u"3 Einträge zur Warteschlange hinzufügen"_qs, u"--"_qs,
                                                     u"3 Einträge entfernen"_qs}));
    EXPECT_EQ(titles(*view.rowMenu(d)), (QStringList{u"Einfügen"_qs, u"Kopieren"_qs, u"Anheften"_qs,
                                                     u"Zur Warteschlange hinzufügen"_qs, u"--"_qs,
                                                     u"Aus Snipwell entfernen"_qs}));
    const QString info = ClipDetail::informationLine(c3, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(info.startsWith(u"Aus Editor, zuerst kopiert am 18. Juni 2025 um ")) << info.toStdString();
    EXPECT_TRUE(info.endsWith(u", 12 Zeichen")) << info.toStdString();
}
