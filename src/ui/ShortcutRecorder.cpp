/*
 * Records a shortcut by filtering the whole application's key events for as long as recording
 * lasts. setRecording() is the one way in and out of that state, whether through the button, Esc,
 * hiding or an accepted press, and it keeps the filter, the texts and the signal in step.
 * eventFilter() passes each press to handleKey(), which either refuses it with a note and keeps
 * recording, or stores it and ends the recording. refresh() derives what the buttons and the note
 * show from the fields, so it follows changes to them.
 */
#include "ShortcutRecorder.h"

#include "paste/GlobalShortcut.h"
#include "platform/KeyboardLayout.h"
#include "platform/Services.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int escapeKeyCode = 53;

// Keys that only modify another: pressing one on its way to a combination is not the press.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// Gives none when the platform offers no keyboard layout or the layout does not know the key;
// handleKey() then ignores the press, except for Esc.
std::optional<int> keyCodeOf(const QKeyEvent &event)
{
    const platform::KeyboardLayout *layout = platform::services().keyboardLayout;
    return layout ? layout->keyCodeForScanCode(event.nativeScanCode()) : std::nullopt;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(QWidget *parent)
    : QWidget(parent), m_button(new QPushButton(this)), m_clear(new QPushButton(tr("Clear"), this)),
      m_note(new QLabel(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_button->setMinimumWidth(150);
    row->addWidget(m_button);
    row->addWidget(m_clear);
    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_note->setFont(caption);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_note);
    row->addStretch(1);

    // Mouse events pass the filter, so a second click on the button ends the recording.
    connect(m_button, &QPushButton::clicked, this, [this] { setRecording(!m_recording); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_combo.reset();
        refresh();
        emit comboEdited(m_combo);
    });
    refresh();
}

ShortcutRecorder::~ShortcutRecorder()
{
    // Only withdraws the filter; setRecording(false) would also send a signal from a widget being
    // destroyed.
    if (m_recording)
        qApp->removeEventFilter(this);
}

void ShortcutRecorder::setCombo(const std::optional<KeyCombo> &combo)
{
    m_combo = combo;
    refresh();
}

void ShortcutRecorder::setClearable(bool clearable)
{
    m_clearable = clearable;
    refresh();
}

void ShortcutRecorder::setRecording(bool recording)
{
    // Repeated calls do nothing, so hideEvent() can call this whether or not a recording runs, and
    // recordingChanged() follows real changes only.
    if (recording == m_recording)
        return;
    m_recording = recording;
    // Every key press of the program's windows comes here first while recording.
    if (recording) {
        setNote(QString());
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
    refresh();
    emit recordingChanged(recording);
}

QString ShortcutRecorder::note() const
{
    return m_note->text();
}

void ShortcutRecorder::setNote(const QString &note)
{
    if (note == m_note->text())
        return;
    m_note->setText(note);
    m_note->setVisible(m_noteBeside && !note.isEmpty());
    emit noteChanged(note);
}

void ShortcutRecorder::setNoteBesideButton(bool beside)
{
    m_noteBeside = beside;
    refresh();
}

void ShortcutRecorder::refresh()
{
    m_button->setText(m_recording ? tr("Press a shortcut...") : m_combo ? m_combo->display() : tr("Record Shortcut"));
    m_clear->setVisible(m_clearable && m_combo && !m_recording);
    m_note->setVisible(m_noteBeside && !m_note->text().isEmpty());
    // Comes after the button's text is set, since the accessible name is built from it.
    nameForScreenReaders();
}

void ShortcutRecorder::setPurpose(const QString &purpose)
{
    m_purpose = purpose;
    nameForScreenReaders();
}

void ShortcutRecorder::nameForScreenReaders()
{
    // The button's text alone is only the combination: say what it sets too.
    m_button->setAccessibleName(m_purpose.isEmpty() ? QString() : m_purpose + u": " + m_button->text());
    m_clear->setAccessibleName(m_purpose.isEmpty() ? QString() : tr("%1: Clear").arg(m_purpose));
}

bool ShortcutRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_recording)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, so no menu or window shortcut fires on the key being recorded.
        event->accept();
        return true;
    case QEvent::KeyPress:
        handleKey(*static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ShortcutRecorder::hideEvent(QHideEvent *event)
{
    // Otherwise the filter would go on taking every key of the program's windows with no button in
    // sight to stop it.
    setRecording(false);
    QWidget::hideEvent(event);
}

void ShortcutRecorder::handleKey(const QKeyEvent &event)
{
    if (isModifierKey(event.key()))
        return;
    const std::optional<int> keyCode = keyCodeOf(event);
    // Checked before the missing key code below, so Esc ends the recording even without a layout.
    // The key code also catches the key when Qt reports another symbol for it.
    if (event.key() == Qt::Key_Escape || keyCode == escapeKeyCode) {
        setRecording(false);
        return;
    }
    if (!keyCode)
        return;
    const std::optional<KeyCombo> candidate = KeyCombo::fromEvent(*keyCode, event.modifiers());
    if (!candidate) {
        setNote(tr("Use Ctrl, Alt or Super"));
        return;
    }
    if (!candidate->followsModifierRule()) {
        setNote(GlobalShortcuts::modifierRuleMessage);
        return;
    }
    // An owner's check replaces the test against reserved(), so it has to cover the program's own
    // shortcuts itself if they are to be refused.
    if (m_conflict) {
        if (const std::optional<QString> message = m_conflict(*candidate)) {
            setNote(*message);
            return;
        }
    } else if (KeyCombo::reserved().contains(*candidate)) {
        setNote(tr("Snipwell already uses %1").arg(candidate->display()));
        return;
    }
    // comboEdited() goes out while isRecording() is still true. The button shows the new
    // combination only after setRecording(false), whose refresh() replaces the prompt.
    m_combo = candidate;
    setNote(QString());
    emit comboEdited(m_combo);
    setRecording(false);
}
