#pragma once

#include "LibraryActions.h"

#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <memory>

class ImagePreview;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ShortcutRecorder;

// The Library's right-hand column for one selected clip: action buttons, the clip's own
// shortcut, its generated title, the clip in full (text, image with the text read from it,
// or the files with their icons) and a line of where and when it came from. Selecting
// another clip reuses the pane; an image's file is read and decoded off the main thread
// (StoredImage), so a file that is slow, huge or no file at all never holds the window. Acts
// only through the actions, and opens files and links through the desktop's handlers.
// A text clip's text can be edited in place (Edit or F2; Ctrl+Return saves, Esc cancels), and
// the same editor takes a new clip typed by the user.
class ClipDetail : public QWidget {
    Q_OBJECT
public:
    ClipDetail(QString blobsDirectory, LibraryActions actions, QWidget *parent = nullptr);

    const Clip &clip() const { return m_clip; }
    // Shows the clip. The shortcut field is read from the clip only when the id changes.
    void setClip(const Clip &clip, const QList<VelvixLink::Agent> &agents);

    // "From Text Editor, first copied Mar 5, 2026 2:02 PM, project api, 12 characters".
    static QString informationLine(const Clip &clip, const QLocale &locale);
    // The image file of an image clip, else the first of a files clip's paths; empty when none.
    static QString fileAddress(const Clip &clip, const QString &blobsDirectory);
    // The address a link clip opens; invalid when the clip is no link or its text no address.
    static QUrl linkAddress(const Clip &clip);

    // Makes the text clip's text editable; nothing for other clips.
    void startEditing();
    // An empty editor whose Save adds a new text clip.
    void startNewClip();
    bool isEditing() const { return m_editing; }
    // Saves what the editor holds; on a refusal the editor stays with the reason under it.
    void saveEdit();
    // Leaves the editor without saving; false when it was not open.
    bool cancelEdit();

    // The parts, for the tests.
    QPushButton *pasteButton() const { return m_paste; }
    QPushButton *revealButton() const { return m_reveal; }
    QPushButton *openLinkButton() const { return m_openLink; }
    QPushButton *agentsButton() const { return m_agents; }
    QToolButton *removeButton() const { return m_remove; }
    ShortcutRecorder *shortcutRecorder() const { return m_recorder; }
    QPlainTextEdit *textView() const { return m_text; }
    ImagePreview *imageView() const { return m_image; }
    // While an image clip's file is read and decoded off the main thread.
    bool isLoadingImage() const { return m_loadingImage; }
    QToolButton *readTextToggle() const { return m_readTextToggle; }
    QString information() const;
    QPushButton *editButton() const { return m_edit; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *editError() const { return m_editError; }

signals:
    // The editor closed: with the id of the clip saved, or empty when it was cancelled.
    void editingEnded(const QString &savedId);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildEditBar();
    void setEditing(bool editing);
    QWidget *buildButtons();
    QWidget *buildShortcutRow();
    void fitButtons();
    void showPreview();
    void loadImage();
    void shortcutEdited(const std::optional<KeyCombo> &combo);

    QString m_blobs;
    LibraryActions m_actions;
    Clip m_clip;
    QPushButton *m_paste;
    QPushButton *m_copy;
    QPushButton *m_pin;
    QPushButton *m_reveal;
    QPushButton *m_openLink;
    QPushButton *m_agents;
    QPushButton *m_edit;
    QToolButton *m_remove;
    QWidget *m_buttons;
    QWidget *m_shortcutRow;
    QWidget *m_editBar;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QLabel *m_editError;
    bool m_editing = false;
    QList<VelvixLink::Agent> m_agentList; // as last shown, for a clip saved in the editor
    ShortcutRecorder *m_recorder;
    QWidget *m_titleBlock;
    QLabel *m_title;
    QLabel *m_terms;
    QPlainTextEdit *m_text;
    QWidget *m_imageBlock;
    ImagePreview *m_image;
    QToolButton *m_readTextToggle;
    QPlainTextEdit *m_readText;
    QListWidget *m_files;
    QLabel *m_info;
    // One image at a time is read; a load still waiting when another clip is chosen is
    // skipped, and a finished one for another clip is dropped.
    QThreadPool m_imageLoader;
    std::shared_ptr<std::atomic<quint64>> m_imageRequest = std::make_shared<std::atomic<quint64>>(0);
    bool m_loadingImage = false;
};
