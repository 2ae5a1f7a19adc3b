/*
 * Builds the settings page for AI tool access and keeps it in step with the stored preferences.
 * The constructor lays out the fixed controls and wires them to the model; refresh() then fills in
 * the values and rebuilds the row of each known client. Clicks go out through the model, while
 * refresh() reads straight from Prefs, so it has to be called again after a change made elsewhere.
 * Adding to the first tool is asynchronous, and its button stays disabled until the callback
 * comes.
 */
#include "AIToolsTab.h"

#include "SettingsForm.h"
#include "SettingsModel.h"
#include "core/Prefs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The rows' layout is built on m_clients, so that member must stay declared before m_clientRows.
AIToolsTab::AIToolsTab(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_enabled(new QCheckBox(tr("Allow AI tools to use Snipwell")))
    , m_clipboard(new QCheckBox(tr("Allow AI tools to set the clipboard")))
    , m_noClients(SettingsForm::note(tr("An app shows up here the first time it connects.")))
    , m_clients(new QWidget)
    , m_clientRows(new QVBoxLayout(m_clients))
{
    auto *tab = new QVBoxLayout(this);
    QVBoxLayout *access = SettingsForm::section(*tab, QString());
    access->addWidget(m_enabled);
    access->addWidget(m_clipboard);
    access->addWidget(SettingsForm::note(
        tr("AI tools can search your clips and read the ones you ask for. Common key and password formats are "
           "blanked out; a password copied on its own may not be. Clips from ignored apps are never shared.")));
    // Connected to clicked, not toggled: setChecked() in refresh() emits only the latter, so
    // showing a stored value does not write it back.
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) { m_model.setFlag(PrefKey::mcpEnabled, on); });
    connect(m_clipboard, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::mcpClipboardWrite, on); });

    QVBoxLayout *clients = SettingsForm::section(*tab, tr("Apps allowed to connect"));
    m_clientRows->setContentsMargins(0, 0, 0, 0);
    // The note and the list share this place; refresh() shows one and hides the other.
    clients->addWidget(m_noClients);
    clients->addWidget(m_clients);

    QVBoxLayout *setup = SettingsForm::section(*tab, tr("Set up"));
    auto *buttons = new QHBoxLayout;
    m_claudeCode = new QPushButton(tr("Add to Claude Code"));
    auto *claudeDesktop = new QPushButton(tr("Add to Claude Desktop"));
    buttons->addWidget(m_claudeCode);
    buttons->addWidget(claudeDesktop);
    buttons->addStretch(1);
    setup->addLayout(buttons);
    auto *log = new QPushButton(tr("Open Access Log"));
    setup->addWidget(log, 0, Qt::AlignLeft);
    setup->addWidget(SettingsForm::note(tr("Works with Claude Code and Claude Desktop. Not affiliated with Anthropic.")));
    connect(m_claudeCode, &QPushButton::clicked, this, &AIToolsTab::addToClaudeCode);
    // The action is looked up at the click, so one that is set after this tab was built is still
    // found.
    connect(claudeDesktop, &QPushButton::clicked, this,
            [this] { m_model.run(m_model.actions().addToClaudeDesktop); });
    connect(log, &QPushButton::clicked, this, [this] { m_model.run(m_model.actions().openMCPLog); });

    tab->addStretch(1);
    refresh();
}

QString AIToolsTab::clientLabel(const QString &name)
{
    if (name == u"claude-code")
        return tr("Claude Code");
    if (name == u"claude-ai")
        return tr("Claude Desktop");
    return name;
}

QList<QCheckBox *> AIToolsTab::clientToggles() const
{
    // The list is separate from the widget's own child list, so refresh() can delete toggles while
    // walking it. Children come in the order they were added, which is the stored order.
    return m_clients->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly);
}

void AIToolsTab::refresh()
{
    m_enabled->setChecked(Prefs::mcpEnabled());
    m_clipboard->setChecked(Prefs::mcpClipboardWrite());

    // The list is small and changes rarely: made anew each time it is drawn.
    for (QCheckBox *toggle : clientToggles())
        delete toggle;
    // Every client that has connected gets a row, and the allowed list only decides the tick: with
    // clients a and b and only b allowed, a shows unticked and b ticked.
    const QStringList names = Prefs::mcpClients();
    const QStringList allowed = Prefs::mcpAllowedClients();
    for (const QString &name : names) {
        auto *toggle = new QCheckBox(clientLabel(name), m_clients);
        // Carries the stored name, not the label, so a row can be found by it whatever the
        // translation.
        toggle->setObjectName(u"client:"_qs + name);
        toggle->setChecked(allowed.contains(name));
        // The name is captured by value, since the toggle outlives this loop.
        connect(toggle, &QCheckBox::clicked, this, [this, name] { m_model.toggleMCPClient(name); });
        m_clientRows->addWidget(toggle);
    }
    m_noClients->setVisible(names.isEmpty());
    m_clients->setVisible(!names.isEmpty());
}

void AIToolsTab::addToClaudeCode()
{
    // The action may be unset; the button then does nothing and keeps its text.
    const auto &add = m_model.actions().addToClaudeCode;
    if (!add)
        return;
    // Saved before the text changes. Disabling the button also prevents a second run, which would
    // save the busy text as the title.
    const QString title = m_claudeCode->text();
    m_claudeCode->setEnabled(false);
    m_claudeCode->setText(tr("Adding to Claude Code..."));
    // The tab may be closed before the registration ends; the guarded pointer is then null and the
    // callback touches nothing.
    add([self = QPointer<AIToolsTab>(this), title] {
        if (!self)
            return;
        self->m_claudeCode->setEnabled(true);
        self->m_claudeCode->setText(title);
        // It may have turned the server on and allowed the client.
        self->refresh();
    });
}
