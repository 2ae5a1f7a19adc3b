/*
 * Ties a recorder and a Reset button to the model for one shortcut. A recorded combination goes to
 * the model's recordShortcut, while the start and end of recording are mirrored in its
 * recordingRow, which refresh() reads back. Refusals from the recorder and from Reset share one
 * note line, so each new attempt clears or replaces the last message.
 */
#include "ShortcutRow.h"

#include "SettingsForm.h"
#include "SettingsModel.h"
#include "ui/ShortcutRecorder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ShortcutRow::ShortcutRow(GlobalShortcut shortcut, SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_shortcut(shortcut)
    , m_model(model)
    , m_recorder(new ShortcutRecorder)
    , m_reset(new QPushButton(tr("Reset")))
    , m_note(SettingsForm::errorNote())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new QLabel(GlobalShortcuts::title(shortcut)));
    row->addStretch(1);
    row->addWidget(m_recorder);
    row->addWidget(m_reset);
    column->addLayout(row);
    // The whole row's width for a refusal, and its line kept while empty.
    m_note->setAlignment(Qt::AlignRight);
    m_note->setMinimumHeight(m_note->fontMetrics().height());
    column->addWidget(m_note);

    m_recorder->setClearable(false);
    m_recorder->setNoteBesideButton(false);
    connect(m_recorder, &ShortcutRecorder::noteChanged, m_note, &QLabel::setText);
    m_recorder->setConflictCheck(
        [this](const KeyCombo &candidate) { return m_model.shortcutConflict(m_shortcut, candidate); });
    connect(m_recorder, &ShortcutRecorder::comboEdited, this, [this](const std::optional<KeyCombo> &combo) {
        m_note->clear();
        // An absent combination stores nothing; the recorder is set not to be clearable, so the
        // row gives it no meaning.
        if (combo)
            m_model.recordShortcut(m_shortcut, *combo);
    });
    // A row gives up recordingRow only while it still holds this row's own name. If this row stops
    // after another has put its name there, clearing it would wipe out the other's claim.
    connect(m_recorder, &ShortcutRecorder::recordingChanged, this, [this](bool recording) {
        const QString raw = GlobalShortcuts::raw(m_shortcut);
        if (recording) {
            m_note->clear();
            m_model.setRecordingRow(raw);
        }
        else if (m_model.recordingRow() == raw)
            m_model.setRecordingRow(std::nullopt);
    });
    connect(m_reset, &QPushButton::clicked, this, &ShortcutRow::reset);
    refresh();

    m_recorder->setPurpose(GlobalShortcuts::title(shortcut));
    m_reset->setAccessibleName(tr("%1: Reset").arg(GlobalShortcuts::title(shortcut)));
}

void ShortcutRow::refresh()
{
    m_recorder->setCombo(GlobalShortcuts::current(m_shortcut));
    // With no row recording, the model's value is empty and equals no name, so the recorder is
    // told false.
    m_recorder->setRecording(m_model.recordingRow() == GlobalShortcuts::raw(m_shortcut));
    const auto stored = Prefs::shortcut(GlobalShortcuts::preferenceKey(m_shortcut));
    // A stored value counts only if it can be read as a combination; the test of stored comes
    // first because an empty optional must not be dereferenced.
    m_reset->setEnabled(stored && KeyCombo::fromStorage(*stored));
}

void ShortcutRow::reset()
{
    const auto refusal = m_model.resetShortcut(m_shortcut);
    // Success gives an empty text, which also removes an earlier refusal.
    m_note->setText(refusal ? tr("Can't reset: ") + *refusal : QString());
}
