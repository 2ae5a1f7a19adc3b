/*
 * Shows one clip at a time in a reused pane and passes what the user does to it on to the actions.
 * setClip takes in a clip, compares it with m_clip and redraws only what differs; showPreview then
 * fills the text, image or file view from m_clip. Image files are loaded on a worker thread, and a
 * shared request counter tells whether a result is still wanted. Editing uses the same text view:
 * startEditing or startNewClip opens it, and saveEdit or cancelEdit closes it and emits
 * editingEnded. An empty m_clip.id during an edit marks a clip that is yet to be added.
 */
#include "ClipDetail.h"

#include "FileIcons.h"
#include "FlowLayout.h"
#include "FileManager.h"
#include "ImagePreview.h"
#include "StoredImage.h"
#include "core/Graphemes.h"
#include "core/Log.h"
#include "ui/ClipPreview.h"
#include "ui/Style.h"
#include "ui/Symbols.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "ui/ShortcutRecorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QPlainTextEdit *readOnlyText(QWidget *parent)
{
    auto *view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return view;
}

// Longer lines are shown in pieces of this length: a text view lays out a whole line at once,
// and one line of megabytes (minified JSON, a log without breaks) would freeze the window.
constexpr qsizetype displayLine = 4096;

// The text as the preview shows it: lines longer than displayLine broken into pieces.
QString displayText(const QString &text)
{
    // The first pass only looks for a line that is too long and stops at the first one, so
    // ordinary text is returned without building a second string. A line of exactly 4096 UTF-16
    // units is still left whole.
    qsizetype run = 0;
    bool longLine = false;
    for (const QChar c : text) {
        run = c == u'\n' ? 0 : run + 1;
        if (run > displayLine) {
            longLine = true;
            break;
        }
    }
    if (!longLine)
        return text;
    QString shown;
    // Room for the worst case, one break per full piece: a single line of 10000 units gets two
    // breaks and becomes pieces of 4096, 4096 and 1808.
    shown.reserve(text.size() + text.size() / displayLine + 1);
    run = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            run = 0;
        } else if (++run > displayLine) {
            // The break goes in before the unit that would be number 4097; that unit starts the
            // next piece, so the count restarts at 1 and not at 0.
            shown.append(u'\n');
            run = 1;
        }
        shown.append(c);
    }
    return shown;
}

// A date of medium length ("Mar 5, 2026", "5 Mar 2026"): the locale's long form without the
// weekday and with the month's short name.
QString mediumDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Four d's in a row are the weekday's full name, so the day's own "d" or "dd" stays. "dddd,
    // MMMM d, yyyy" becomes "MMMM d, yyyy" here and "MMM d, yyyy" after the next step. The final
    // trim takes the space left behind when a locale puts the weekday last.
    format.remove(QRegularExpression(u"d{4}[,.]?\\s*"_qs));
    format.replace(u"MMMM"_qs, u"MMM"_qs);
    return format.trimmed();
}

} // namespace

ClipDetail::ClipDetail(QString blobsDirectory, LibraryActions actions, QWidget *parent)
    : QWidget(parent), m_blobs(std::move(blobsDirectory)), m_actions(std::move(actions))
{
    // The pool belongs to the pane, and its destructor waits for a load that is running, so
    // closing the pane can take as long as that one read.
    m_imageLoader.setMaxThreadCount(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_buttons = buildButtons();
    column->addWidget(m_buttons);
    m_shortcutRow = buildShortcutRow();
    column->addWidget(m_shortcutRow);
    m_editBar = buildEditBar();
    column->addWidget(m_editBar);
    m_editBar->hide();

    m_titleBlock = new QWidget(this);
    auto *titleColumn = new QVBoxLayout(m_titleBlock);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    m_title = new QLabel(m_titleBlock);
    m_title->setFont(Style::sized(font(), 1.1));
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_terms = secondaryLabel(QString(), m_titleBlock);
    m_terms->setFont(Style::caption());
    m_terms->setWordWrap(true);
    titleColumn->addWidget(m_title);
    titleColumn->addWidget(m_terms);
    column->addWidget(m_titleBlock);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    column->addWidget(separator);

    m_text = readOnlyText(this);
    column->addWidget(m_text, 1);

    m_imageBlock = new QWidget(this);
    auto *imageColumn = new QVBoxLayout(m_imageBlock);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    imageColumn->setSpacing(8);
    m_image = new ImagePreview(m_imageBlock);
    imageColumn->addWidget(m_image, 1);
    m_readTextToggle = new QToolButton(m_imageBlock);
    m_readTextToggle->setText(tr("Text in this image"));
    m_readTextToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_readTextToggle->setArrowType(Qt::DownArrow);
    m_readTextToggle->setAutoRaise(true);
    imageColumn->addWidget(m_readTextToggle);
    m_readText = readOnlyText(m_imageBlock);
    m_readText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_readText->setMaximumHeight(120);
    m_readText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    imageColumn->addWidget(m_readText);
    imageColumn->addStretch(); // what the image cannot use
    // A plain disclosure arrow rather than a checkable button, which would look pressed.
    connect(m_readTextToggle, &QToolButton::clicked, this, [this] {
        // isHidden tells whether the text itself was folded away, whatever the state of the
        // widgets around it. The arrow doubles as the memory of the choice: showPreview reads it,
        // so text folded for one image stays folded for the next.
        const bool open = m_readText->isHidden();
        m_readTextToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_readText->setVisible(open);
    });
    column->addWidget(m_imageBlock, 1);

    m_files = new QListWidget(this);
    m_files->setIconSize(QSize(20, 20));
    m_files->setSpacing(3);
    m_files->setTextElideMode(Qt::ElideMiddle);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_files, 1);

    m_info = secondaryLabel(QString(), this);
    m_info->setFont(Style::caption());
    m_info->setWordWrap(true);
    column->addWidget(m_info);

    // Only the text view until a clip says which preview it needs: three previews at once
    // would ask a window taller than a small screen's tile.
    m_imageBlock->hide();
    m_files->hide();

    m_remove->setAccessibleName(tr("Remove from Snipwell"));
    m_recorder->setPurpose(tr("Clip shortcut"));
    m_text->setAccessibleName(tr("Clip text"));
    m_readText->setAccessibleName(tr("Text read in the image"));
    m_image->setAccessibleName(tr("Image"));
    m_files->setAccessibleName(tr("Files"));
}

QWidget *ClipDetail::buildButtons()
{
    auto *row = new QWidget(this);
    // The buttons wrap onto a second line when the column is too narrow for them all (a
    // tiling desktop may give the window far less than its usual width).
    auto *layout = new FlowLayout(row, 8, 6);
    m_paste = new QPushButton(tr("Paste"), row);
    m_paste->setDefault(true);
    m_copy = new QPushButton(tr("Copy"), row);
    m_pin = new QPushButton(row);
    m_reveal = new QPushButton(tr("Show in File Manager"), row);
    m_openLink = new QPushButton(tr("Open Link"), row);
    m_agents = new QPushButton(tr("Send to Velvix Agent"), row);
    // A button with a menu opens it when pressed, so there is no clicked handler for it below.
    // setClip fills the menu for each clip.
    m_agents->setMenu(new QMenu(m_agents));
    m_edit = new QPushButton(tr("Edit"), row);
    m_edit->setToolTip(tr("Edit the text (F2)"));
    m_edit->setAccessibleName(tr("Edit the clip's text"));
    m_remove = new QToolButton(row);
    m_remove->setToolTip(tr("Remove from Snipwell"));
    Style::follow(m_remove, [this] {
        m_remove->setIcon(QIcon(Symbols::pixmap(u"trash"_qs, m_remove->palette().color(QPalette::ButtonText), 16,
                                                devicePixelRatioF())));
    });
    m_remove->setAutoRaise(true);
    // Buttons never get narrower than their text (a cut "Show in File Manager" reads as
    // nonsense), but no wider either: the style's minimum of 80 pixels a button would make the
    // row too wide for the pane.
    for (QPushButton *button : {m_paste, m_copy, m_pin, m_edit, m_reveal, m_openLink, m_agents}) {
        layout->addWidget(button);
    }
    // Shown once a clip is known to allow them.
    for (QPushButton *button : {m_reveal, m_openLink, m_agents})
        button->hide();
    // This needs all seven buttons to exist, as it goes through each of them. The pin button has
    // no text yet; setClip gives it one and fits the row again.
    fitButtons();
    layout->addTrailingWidget(m_remove);
    // Tab goes through the buttons as they stand, not in the order they were made.
    QWidget *previous = m_paste;
    for (QWidget *next : std::initializer_list<QWidget *>{m_copy, m_pin, m_edit, m_reveal, m_openLink, m_agents, m_remove}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // The handlers read m_clip when the click comes, not now, so these connections are made once
    // and serve whichever clip the pane shows by then.
    connect(m_paste, &QPushButton::clicked, this, [this] { m_actions.paste(m_clip); });
    connect(m_copy, &QPushButton::clicked, this, [this] { m_actions.copy(m_clip); });
    connect(m_pin, &QPushButton::clicked, this, [this] { m_actions.togglePin(m_clip); });
    connect(m_remove, &QToolButton::clicked, this, [this] { m_actions.remove({m_clip}); });
    connect(m_edit, &QPushButton::clicked, this, &ClipDetail::startEditing);
    // The key works without the Edit button being visible, which is why startEditing checks for
    // itself whether the clip can be edited.
    auto *editKey = new QShortcut(Qt::Key_F2, this);
    connect(editKey, &QShortcut::activated, this, &ClipDetail::startEditing);
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        // The path is worked out at the click and copied into the fallback, because the file
        // manager's answer may come after another clip has been selected.
        const QString path = fileAddress(m_clip, m_blobs);
        FileManager::showItem(QDBusConnection::sessionBus(), path, [path] {
            if (platform::Workspace *workspace = platform::services().workspace)
                workspace->reveal(path);
        });
    });
    connect(m_openLink, &QPushButton::clicked, this, [this] {
        if (platform::Workspace *workspace = platform::services().workspace)
            workspace->open(linkAddress(m_clip));
    });
    return row;
}

QWidget *ClipDetail::buildShortcutRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(secondaryLabel(tr("Shortcut:"), row));
    m_recorder = new ShortcutRecorder(row);
    m_recorder->setClearable(true);
    layout->addWidget(m_recorder, 1);
    connect(m_recorder, &ShortcutRecorder::comboEdited, this, &ClipDetail::shortcutEdited);
    return row;
}

QWidget *ClipDetail::buildEditBar()
{
    auto *bar = new QWidget(this);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_save = new QPushButton(tr("Save"), bar);
    m_save->setToolTip(tr("Save the text (Ctrl+Return)"));
    m_save->setAccessibleName(tr("Save the edited text"));
    m_cancel = new QPushButton(tr("Cancel"), bar);
    m_cancel->setToolTip(tr("Leave the text as it was (Esc)"));
    m_cancel->setAccessibleName(tr("Cancel editing"));
    row->addWidget(m_save);
    row->addWidget(m_cancel);
    row->addStretch(1);
    column->addLayout(row);
    m_editError = new QLabel(bar);
    m_editError->setWordWrap(true);
    QPalette warning = m_editError->palette();
    warning.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
    m_editError->setPalette(warning);
    m_editError->hide();
    column->addWidget(m_editError);
    connect(m_save, &QPushButton::clicked, this, &ClipDetail::saveEdit);
    connect(m_cancel, &QPushButton::clicked, this, &ClipDetail::cancelEdit);
    return bar;
}

// Switches the pane's widgets between reading and editing. It touches neither the text nor m_clip:
// whoever starts an edit fills the view first, and whoever ends one redraws the preview
// afterwards.
void ClipDetail::setEditing(bool editing)
{
    m_editing = editing;
    m_buttons->setVisible(!editing);
    m_shortcutRow->setVisible(!editing);
    m_editBar->setVisible(editing);
    // Hidden both ways, so a refusal from an earlier attempt does not greet the next edit.
    m_editError->hide();
    m_text->setReadOnly(!editing);
    // This has to follow setReadOnly, which picks interaction flags of its own; the reading state
    // also wants selection by keyboard.
    m_text->setTextInteractionFlags(editing ? Qt::TextEditorInteraction
                                            : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!editing)
        return;
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->moveCursor(QTextCursor::End);
}

void ClipDetail::startEditing()
{
    // A second call during an edit must not get past here, since loading the clip's text again
    // would wipe out what has been typed. An unset editText action means that editing is not
    // offered at all.
    if (m_editing || m_clip.id.isEmpty() || m_clip.kind != Clip::Kind::text || !m_actions.editText)
        return;
    // The whole text as it is: the preview breaks very long lines for showing only.
    m_text->setPlainText(m_clip.text.value_or(QString()));
    setEditing(true);
}

void ClipDetail::startNewClip()
{
    if (!m_actions.addTyped)
        return;
    // The empty id is what makes this a new clip: saveEdit then adds instead of editing, setClip
    // leaves the editor alone, and cancelEdit has no preview to go back to. The next clip with an
    // id counts as another clip and is drawn in full.
    m_clip = Clip();
    m_titleBlock->hide();
    m_info->setText(tr("A new clip"));
    m_text->show();
    m_imageBlock->hide();
    m_files->hide();
    m_text->clear();
    setEditing(true);
}

void ClipDetail::saveEdit()
{
    if (!m_editing)
        return;
    const QString text = m_text->toPlainText();
    // Whichever action is called here is known to be set: startNewClip checked addTyped and
    // startEditing checked editText before the editor opened.
    const Result<Clip> saved = m_clip.id.isEmpty() ? m_actions.addTyped(text) : m_actions.editText(m_clip, text);
    if (!saved) {
        m_editError->setText(tr("Not saved: %1").arg(saved.error().text));
        m_editError->show();
        return;
    }
    // The editor must be closed before setClip, which during an edit returns early without drawing
    // anything.
    setEditing(false);
    const QString id = saved.value().id;
    setClip(saved.value(), m_agentList);
    // setClip skips the preview when the content is the same, as after saving an unchanged text.
    // The view would then keep the editor's unbroken text, so it is redrawn here in any case.
    showPreview();
    // Sent last, so that a listener finds the editor closed and the saved clip on show.
    emit editingEnded(id);
}

bool ClipDetail::cancelEdit()
{
    if (!m_editing)
        return false;
    setEditing(false);
    if (!m_clip.id.isEmpty()) {
        showPreview();
        // setClip may have stored a fresher copy of the clip during the edit without updating this
        // line, so it is written again from m_clip.
        m_info->setText(informationLine(m_clip, locale()));
    }
    emit editingEnded(QString());
    return true;
}

void ClipDetail::keyPressEvent(QKeyEvent *event)
{
    // The editor's keys, before the window takes Return for a paste and Esc for closing.
    if (m_editing) {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Only Ctrl is tested, so further modifiers do no harm: Ctrl+Shift+Return saves too.
        // Return without Ctrl is not taken here.
        if (isReturn && (event->modifiers() & Qt::ControlModifier)) {
            saveEdit();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            cancelEdit();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Brings the pane up to date with a clip, which may be a different one or the same one read again
// after a store write. What changed is worked out against m_clip before it is replaced, and an
// open edit is settled before any widget is touched.
void ClipDetail::setClip(const Clip &clip, const QList<VelvixLink::Agent> &agents)
{
    const bool otherClip = clip.id != m_clip.id;
    m_agentList = agents;
    // Another clip chosen while editing leaves the editor; the same clip read again keeps
    // what is being typed.
    if (m_editing && otherClip && !m_clip.id.isEmpty())
        cancelEdit();
    if (m_editing) {
        // While a new clip is being typed, m_clip must keep its empty id; taking over the selected
        // clip here would make Save overwrite that clip instead of adding one.
        if (!m_clip.id.isEmpty())
            m_clip = clip;
        return;
    }
    const bool samePreview = !otherClip && clip.kind == m_clip.kind && clip.text == m_clip.text &&
                             clip.imageFile == m_clip.imageFile && clip.ocrText == m_clip.ocrText;
    // Counting a long text's characters takes a while: not again after every store write.
    const bool sameInformation = samePreview && clip.sourceLabel() == m_clip.sourceLabel() &&
                                 clip.project == m_clip.project && clip.createdAt == m_clip.createdAt &&
                                 clip.isFormatted() == m_clip.isFormatted();
    // Replaced only after the comparisons above, which need the old clip, and before the recorder
    // is touched, since shortcutEdited compares with m_clip.
    m_clip = clip;
    // The same clip read again leaves the recorder alone, so a store write cannot interrupt a
    // shortcut being recorded. For another clip, a recording begun for the previous one is ended
    // first.
    if (otherClip) {
        m_recorder->setRecording(false);
        m_recorder->setCombo(clip.shortcut ? KeyCombo::fromStorage(*clip.shortcut) : std::nullopt);
    }

    m_pin->setText(clip.pinned ? tr("Unpin") : tr("Pin"));
    // "Pin" and "Unpin" differ in width, and the widths are fixed, so they are measured again
    // after the text changes.
    fitButtons();
    const QString file = fileAddress(clip, m_blobs);
    // A files clip is judged by its first path alone, which is also the one the button shows. The
    // check runs on each call, so a file deleted meanwhile loses its button at the next update.
    m_reveal->setVisible(clip.kind != Clip::Kind::text && !file.isEmpty() && QFileInfo::exists(file));
    m_openLink->setVisible(linkAddress(clip).isValid());
    m_edit->setVisible(clip.kind == Clip::Kind::text && m_actions.editText);
    m_agents->setVisible(!agents.isEmpty() && clip.kind != Clip::Kind::image);
    // The menu is rebuilt from the list just given. Each entry keeps its own copy of the agent but
    // reads m_clip when it is chosen.
    m_agents->menu()->clear();
    for (const VelvixLink::Agent &agent : agents)
        m_agents->menu()->addAction(agent.title, this, [this, agent] { m_actions.sendToAgent(m_clip, agent); });

    const QString title = clip.title.value_or(QString());
    // The terms sit inside this block, so a clip without a title shows no terms either, even if it
    // has some.
    m_titleBlock->setVisible(!title.isEmpty());
    m_title->setText(title);
    m_terms->setText(clip.aiTerms.value_or(QString()));
    m_terms->setVisible(!m_terms->text().isEmpty());

    // A store write re-reads the list; a clip whose content did not change keeps its preview
    // (and where the user scrolled to).
    if (!samePreview)
        showPreview();
    if (!sameInformation)
        m_info->setText(informationLine(clip, locale()));
}

void ClipDetail::fitButtons()
{
    for (QPushButton *button : {m_paste, m_copy, m_pin, m_edit, m_reveal, m_openLink, m_agents}) {
        const int arrow = button->menu() ? 20 : 0;
        // A fixed width overrides the style's minimum. Text 60 pixels wide gives a button of 84,
        // or 104 when it has a menu and needs room for the arrow.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24 + arrow);
    }
}

// Redraws the preview from m_clip, from scratch. The information line is not part of it; callers
// update that themselves where needed.
void ClipDetail::showPreview()
{
    m_text->setVisible(m_clip.kind == Clip::Kind::text);
    m_imageBlock->setVisible(m_clip.kind == Clip::Kind::image);
    m_files->setVisible(m_clip.kind == Clip::Kind::files);
    // An image still loading for the clip shown before is no longer wanted.
    ++*m_imageRequest;
    m_loadingImage = false;
    // All views are emptied, also those just hidden, so none holds on to a previous clip's content
    // or shows it again later.
    m_text->clear();
    m_image->setImage({});
    m_readText->clear();
    m_files->clear();
    switch (m_clip.kind) {
    case Clip::Kind::text:
        // Only the view gets the broken lines; m_clip.text stays whole, and startEditing takes the
        // text from there.
        m_text->setPlainText(displayText(m_clip.text.value_or(QString())));
        break;
    case Clip::Kind::image: {
        loadImage();
        const QString read = m_clip.ocrText.value_or(QString());
        m_readTextToggle->setVisible(!read.isEmpty());
        m_readText->setVisible(!read.isEmpty() && m_readTextToggle->arrowType() == Qt::DownArrow);
        m_readText->setPlainText(read);
        break;
    }
    case Clip::Kind::files:
        for (const QString &path : m_clip.filePaths()) {
            // Giving the list as parent adds the row to it and hands over ownership; clear() above
            // deletes the rows.
            auto *row = new QListWidgetItem(FileIcons::forPath(path), path, m_files);
            row->setToolTip(path);
        }
        break;
    }
}

// Starts reading the image for the request number showPreview has just set. The number is checked
// twice: on the worker before the file is read, and on the main thread before the result is shown.
void ClipDetail::loadImage()
{
    const quint64 request = *m_imageRequest;
    // Read afresh: the list's thumbnails are far too small for the pane.
    const QString path = ClipPreview::imagePath(m_clip, m_blobs);
    // Stays true until the result arrives on the main thread, also when loading fails. A
    // superseded load does not reset it, as the flag by then belongs to the newer request.
    m_loadingImage = !path.isEmpty();
    if (path.isEmpty())
        return;
    QPointer<ClipDetail> self(this);
    // The worker gets copies of the path and directory and shares ownership of the counter, so it
    // needs nothing from the pane, which may be destroyed meanwhile.
    m_imageLoader.start([self, latest = m_imageRequest, request, path, blobs = m_blobs] {
        if (*latest != request)
            return;
        Result<StoredImage::Shown> shown = StoredImage::load(path, blobs);
        // Posted to the application object, which runs it on the main thread. Only there is the
        // guarded pointer tested and used, so the pane cannot vanish between the two.
        QMetaObject::invokeMethod(qApp, [self, request, path, shown = std::move(shown)] {
            if (!self || *self->m_imageRequest != request)
                return;
            self->m_loadingImage = false;
            if (!shown) {
                Log::write(u"library: cannot show " + QFileInfo(path).fileName() + u": " + shown.error().text);
                return;
            }
            self->m_image->setImage(shown.value().image, shown.value().message);
        });
    });
}

void ClipDetail::shortcutEdited(const std::optional<KeyCombo> &combo)
{
    const std::optional<QString> stored = combo ? std::optional(combo->storage()) : std::nullopt;
    // Compared in stored form, with no combo equal to no shortcut, so recording the same keys
    // again or clearing an empty field writes nothing.
    if (stored == m_clip.shortcut)
        return;
    m_actions.setShortcut(m_clip, combo);
}

QString ClipDetail::information() const
{
    return m_info->text();
}

QString ClipDetail::informationLine(const Clip &clip, const QLocale &locale)
{
    QStringList parts;
    const std::optional<QString> source = clip.sourceLabel();
    parts.append(tr("From %1").arg(source && !source->isEmpty() ? *source : tr("unknown")));
    // Converted before it is split into date and time, because the day itself can change: 23:30
    // UTC on Mar 5 is 01:30 on Mar 6 two hours further east.
    const QDateTime created = clip.createdAt.toLocalTime();
    parts.append(tr("first copied %1 %2")
                     .arg(locale.toString(created.date(), mediumDateFormat(locale)),
                          locale.toString(created.time(), QLocale::ShortFormat)));
    if (clip.project && !clip.project->isEmpty())
        parts.append(tr("project %1").arg(*clip.project));
    if (clip.kind == Clip::Kind::text)
        parts.append(tr("%n character(s)", nullptr, int(graphemeCount(clip.text.value_or(QString())))));
    if (clip.isFormatted())
        parts.append(tr("formatted"));
    return parts.join(u", ");
}

QString ClipDetail::fileAddress(const Clip &clip, const QString &blobsDirectory)
{
    if (clip.kind == Clip::Kind::image)
        return ClipPreview::imagePath(clip, blobsDirectory);
    const QStringList paths = clip.filePaths();
    return paths.isEmpty() ? QString() : paths.first();
}

QUrl ClipDetail::linkAddress(const Clip &clip)
{
    if (!clip.isLink())
        return {};
    // Copied text often carries a line break or spaces at its ends, hence the trimming; strict
    // parsing then rejects malformed text instead of repairing it. An address without a host, such
    // as a mailto: one, comes back as an empty URL, which hides the Open Link button.
    const QUrl url(clip.text.value_or(QString()).trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}
