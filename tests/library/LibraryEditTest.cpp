// Editing clips in the Library's window on Qt's offscreen platform, with the keys a user
// presses: F2, typing, Ctrl+Return, Esc, Ctrl+N; Shift+Return for the other paste form.
#include "library/ClipDetail.h"
#include "library/LibraryView.h"
#include "library/LibraryWindow.h"
#include "core/Defaults.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class LibraryEditTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        m_actions.paste = [this](const Clip &clip) { m_calls.append(u"paste " + *clip.text); };
        m_actions.pasteOtherForm = [this](const Clip &clip) { m_calls.append(u"other form " + *clip.text); };
        m_actions.editText = [this](const Clip &clip, const QString &text) { return store().editText(clip.id, text); };
        m_actions.addTyped = [this](const QString &text) -> Result<Clip> {
            const Result<Store::Added> added = store().addTyped(text, tick());
            if (!added)
                return added.error();
            return added.value().clip;
        };
    }
    void TearDown() override { Defaults::shared().remove(LibraryWindow::frameKey); }

    // The Library open and active with the clip selected.
    void open(LibraryWindow &library, const Clip &clip)
    {
        library.show();
        QApplication::setActiveWindow(library.window());
        library.model().setSelection({clip.id});
        ASSERT_EQ(library.view()->detail()->clip().id, clip.id);
    }

    // Waits until the Library lists the text as its selected clip.
    static bool selectedShows(LibraryWindow &library, const QString &text)
    {
        return waitUntil([&] {
            const QList<Clip> selected = library.model().selectedClips();
            return selected.size() == 1 && selected.first().text == text;
        }, 3000);
    }

    LibraryActions m_actions;
    QStringList m_calls;
};

} // namespace

// Guards against: F2 that does not open the editor, Ctrl+Return that pastes (the window's
// Return) instead of saving, and Esc that closes the window or keeps what was typed.
TEST_F(LibraryEditTest, f2EditsCtrlReturnSavesEscCancels)
{
    const Clip clip = addText(u"draft"_qs);
    LibraryWindow library(store(), m_actions);
    ASSERT_NO_FATAL_FAILURE(open(library, clip));
    ClipDetail *detail = library.view()->detail();
    QPlainTextEdit *editor = detail->textView();

    QTest::keyClick(library.view()->list(), Qt::Key_F2);
    ASSERT_TRUE(detail->isEditing());
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(library.window()->focusWidget(), editor) << "the keyboard is in the text";
    QTest::keyClicks(editor, u" two"_qs);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(detail->isEditing());
    EXPECT_TRUE(m_calls.isEmpty()) << "saving pastes nothing: " << m_calls.join(u", ").toStdString();
    EXPECT_EQ(fetch(clip.id).text, u"draft two");
    EXPECT_TRUE(editor->isReadOnly());

    QTest::keyClick(library.view()->list(), Qt::Key_F2);
    ASSERT_TRUE(detail->isEditing());
    QTest::keyClicks(editor, u" never saved"_qs);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(detail->isEditing());
    EXPECT_TRUE(library.isVisible()) << "Esc leaves the editor, not the window";
    EXPECT_EQ(editor->toPlainText(), u"draft two");
    EXPECT_EQ(fetch(clip.id).text, u"draft two");

    // Emptied text is refused and the editor stays open with the reason.
    QTest::keyClick(library.view()->list(), Qt::Key_F2);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(detail->isEditing());
    EXPECT_TRUE(detail->editError()->isVisibleTo(detail));
    EXPECT_EQ(fetch(clip.id).text, u"draft two");
}

// Guards against: an image clip offered an editor it cannot save.
TEST_F(LibraryEditTest, onlyTextClipsCanBeEdited)
{
    const Clip image = add(imageClip(testPng(4, 3)), testPng(4, 3));
    LibraryWindow library(store(), m_actions);
    ASSERT_NO_FATAL_FAILURE(open(library, image));
    EXPECT_FALSE(library.view()->detail()->editButton()->isVisibleTo(library.view()->detail()));
    QTest::keyClick(library.view()->list(), Qt::Key_F2);
    EXPECT_FALSE(library.view()->detail()->isEditing());
}

// Guards against: Ctrl+N without an editor, a typed clip that is not saved or not shown, and
// Shift+Return pasting the usual form.
TEST_F(LibraryEditTest, ctrlNTypesANewClipAndShiftReturnPastesTheOtherForm)
{
    const Clip older = addText(u"older"_qs);
    LibraryWindow library(store(), m_actions);
    ASSERT_NO_FATAL_FAILURE(open(library, older));
    ClipDetail *detail = library.view()->detail();

    QTest::keyClick(library.view()->list(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(detail->isEditing());
    EXPECT_TRUE(detail->textView()->toPlainText().isEmpty());
    QTest::keyClicks(detail->textView(), u"typed anew"_qs);
    QTest::keyClick(detail->textView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(detail->isEditing());
    EXPECT_EQ(texts(store().recent(5)), (QStringList{u"typed anew"_qs, u"older"_qs}));
    EXPECT_TRUE(selectedShows(library, u"typed anew"_qs)) << "the new clip is the selected one";

    // A new clip abandoned gives the pane back to the selection.
    QTest::keyClick(library.view()->list(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(detail->textView(), u"abandoned"_qs);
    QTest::keyClick(detail->textView(), Qt::Key_Escape);
    EXPECT_EQ(detail->clip().text, u"typed anew");
    EXPECT_EQ(store().count().value(), 2);

    QTest::keyClick(library.view()->list(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(library.view()->list(), Qt::Key_Return);
    EXPECT_EQ(m_calls, (QStringList{u"other form typed anew"_qs, u"paste typed anew"_qs}));
}
