#include "ShortcutRow.h"

#include "SettingsForm.h"
#include "SettingsModel.h"
#include "ShortcutRecorder.h"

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
    , m_resetNote(SettingsForm::errorNote())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(GlobalShortcuts::title(shortcut)), 0, Qt::AlignTop);
    row->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(m_recorder);
    controls->addWidget(m_reset);
    column->addLayout(controls);
    m_resetNote->setAlignment(Qt::AlignRight);
    m_resetNote->hide();
    column->addWidget(m_resetNote);
    row->addLayout(column);

    m_recorder->setClearable(false);
    m_recorder->setConflictCheck(
        [this](const KeyCombo &candidate) { return m_model.shortcutConflict(m_shortcut, candidate); });
    connect(m_recorder, &ShortcutRecorder::comboEdited, this, [this](const std::optional<KeyCombo> &combo) {
        if (combo)
            m_model.recordShortcut(m_shortcut, *combo);
    });
    connect(m_recorder, &ShortcutRecorder::recordingChanged, this, [this](bool recording) {
        const QString raw = GlobalShortcuts::raw(m_shortcut);
        if (recording)
            m_model.setRecordingRow(raw);
        else if (m_model.recordingRow() == raw)
            m_model.setRecordingRow(std::nullopt);
    });
    connect(m_reset, &QPushButton::clicked, this, &ShortcutRow::reset);
    refresh();
}

void ShortcutRow::refresh()
{
    m_recorder->setCombo(GlobalShortcuts::current(m_shortcut));
    m_recorder->setRecording(m_model.recordingRow() == GlobalShortcuts::raw(m_shortcut));
    const auto stored = Prefs::shortcut(GlobalShortcuts::preferenceKey(m_shortcut));
    m_reset->setEnabled(stored && KeyCombo::fromStorage(*stored));
}

void ShortcutRow::reset()
{
    const auto refusal = m_model.resetShortcut(m_shortcut);
    m_resetNote->setText(refusal ? tr("Can't reset: ") + *refusal : QString());
    m_resetNote->setVisible(refusal.has_value());
}
