// The help's content and its search without a window: the fixed topics, shortcut names
// written from the keyboard layout, wording that holds on Linux, the search text, the filter
// and where the selection goes.
#include "settings/HelpContent.h"
#include "ui/Symbols.h"
#include "core/Defaults.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include <gtest/gtest.h>

// Qt texts in failure messages (found by argument-dependent lookup, so it is global).
static std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

namespace {

// The pointer leads into the list passed in, so that list must outlive its use. Null when no topic
// has the id.
const HelpTopic *find(const QList<HelpTopic> &topics, const QString &id)
{
    for (const HelpTopic &topic : topics) {
        if (topic.id == id)
            return &topic;
    }
    return nullptr;
}

// Keeps the order of the topics, so comparing the result checks their order as well as their
// presence.
QStringList ids(const QList<HelpTopic> &topics)
{
    QStringList list;
    for (const HelpTopic &topic : topics)
        list.append(topic.id);
    return list;
}

// The texts of the heading blocks in page order. Other kinds of block are left out.
QStringList headings(const HelpTopic &topic)
{
    QStringList list;
    for (const HelpBlock &block : topic.blocks) {
        if (block.kind == HelpBlock::Kind::heading)
            list.append(block.text);
    }
    return list;
}

// A US-like layout: V, L and N and the digits 1 to 5 where the portable key codes put them.
class HelpContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The digits' codes skip from 21 to 23, because 22 is the key of the digit 6.
        for (const auto &[code, character] : std::initializer_list<std::pair<quint32, const char16_t *>>{
                 {9, u"v"}, {37, u"l"}, {45, u"n"}, {18, u"1"}, {19, u"2"}, {20, u"3"}, {21, u"4"}, {23, u"5"}})
            m_layout.setCharacter(code, QString::fromUtf16(character));
        platform::Services services;
        services.keyboardLayout = &m_layout;
        platform::install(services);
    }

    // The services point at m_layout, so they are cleared here, before the fixture and its layout
    // are destroyed.
    void TearDown() override { platform::install({}); }

    platform::FakeKeyboardLayout m_layout;
};

// The ids are what other windows open the help at; the titles and quoted headings are fixed.
TEST_F(HelpContentTest, TopicsKeepTheirIdsTitlesAndHeadings)
{
    const QList<HelpTopic> topics = HelpContent::topics();
    // Compares the whole list, so a topic added, dropped or moved fails here.
    EXPECT_EQ(ids(topics), (QStringList{u"start"_qs, u"island"_qs, u"library"_qs, u"shortcuts"_qs,
                                        HelpContent::sessionsTopicId, u"queue"_qs, u"images"_qs, u"ai"_qs,
                                        u"velvix"_qs, u"privacy"_qs, u"settings"_qs, u"license"_qs,
                                        u"acknowledgements"_qs}));

    // The sessions topic has no row here: the test fixes its id and place but not its title.
    const QList<std::pair<QString, QString>> titles{
        {u"start"_qs, u"Getting started"_qs},   {u"island"_qs, u"The island"_qs},
        {u"library"_qs, u"The Library"_qs},     {u"shortcuts"_qs, u"Shortcuts"_qs},
        {u"queue"_qs, u"Paste queue"_qs},       {u"images"_qs, u"Screenshots and images"_qs},
        {u"ai"_qs, u"AI tools (MCP)"_qs},       {u"velvix"_qs, u"Velvix"_qs},
        {u"privacy"_qs, u"Privacy"_qs},         {u"settings"_qs, u"Settings and updates"_qs},
        {u"license"_qs, u"License"_qs},         {u"acknowledgements"_qs, u"Acknowledgements"_qs},
    };
    for (const auto &[id, title] : titles) {
        // ASSERT stops the test before the next line would follow a null pointer. The loop over
        // headings below relies on it too: each id it looks up is also in this table.
        ASSERT_NE(find(topics, id), nullptr) << id;
        EXPECT_EQ(find(topics, id)->title, title);
    }

    const QList<std::pair<QString, QStringList>> quoted{
        {u"island"_qs, {u"Opening it"_qs, u"Search"_qs, u"Keyboard"_qs, u"Picking and managing clips"_qs,
                        u"Screens without a notch"_qs}},
        {u"library"_qs, {u"Three columns"_qs, u"What you can do with a clip"_qs}},
        {u"shortcuts"_qs, {u"Quick paste"_qs, u"A shortcut for one clip"_qs, u"The modifier rule"_qs}},
        {u"queue"_qs, {u"Making a queue"_qs, u"Using it"_qs}},
        {u"images"_qs, {u"Screenshots"_qs, u"Text in images"_qs}},
        {u"ai"_qs, {u"Turning it on"_qs, u"Your controls"_qs}},
        {u"velvix"_qs, {u"Tags"_qs, u"Turning it off"_qs}},
        {u"privacy"_qs, {u"Clearing"_qs}},
        {u"settings"_qs, {u"Updates"_qs}},
    };
    for (const auto &[id, expected] : quoted) {
        const QStringList present = headings(*find(topics, id));
        // Only the presence of these headings is checked. A page may have more, in any order.
        for (const QString &heading : expected)
            EXPECT_TRUE(present.contains(heading)) << id << ": " << heading;
    }
}

// A symbol that is missing from the resources would leave a blank beside the title.
TEST_F(HelpContentTest, EveryTopicHasContentAndASymbolThatDraws)
{
    for (const HelpTopic &topic : HelpContent::topics()) {
        EXPECT_FALSE(topic.blocks.isEmpty()) << topic.id;
        EXPECT_FALSE(Symbols::pixmap(topic.symbol, Qt::black, 16, 1).isNull()) << topic.id << ": " << topic.symbol;
    }
    EXPECT_FALSE(Symbols::pixmap(u"question"_qs, Qt::black, 40, 2).isNull());
}

// Shortcut names are written from the key codes on the current layout, never typed out: on a
// layout where the island's key types W, the pages say so.
TEST_F(HelpContentTest, ShortcutNamesComeFromTheKeyboardLayout)
{
    // Takes a copy, because the list that topics() returns is gone at the end of this statement
    // and a pointer into it would dangle.
    const HelpTopic shortcuts = *find(HelpContent::topics(), u"shortcuts"_qs);
    const auto table = std::find_if(shortcuts.blocks.cbegin(), shortcuts.blocks.cend(),
                                    [](const HelpBlock &block) { return block.kind == HelpBlock::Kind::keys; });
    // Without a key table the iterator is the end of the list, which must not be followed below.
    ASSERT_NE(table, shortcuts.blocks.cend());
    QStringList keys;
    for (const auto &row : table->rows)
        keys.append(row.first);
    // The five quick paste shortcuts share one row, written as a range from the first to the last.
    EXPECT_EQ(keys, (QStringList{u"Ctrl+Super+V"_qs, u"Ctrl+Super+L"_qs, u"Ctrl+Super+N"_qs,
                                 u"Ctrl+Super+1 … Ctrl+Super+5"_qs}));

    // Changes the layout that is already installed, so building the topics again is enough to pick
    // up the new letter. The check for the absent ctrl+super+v catches a name typed into the page
    // by hand.
    m_layout.setCharacter(9, u"w"_qs);
    const QList<HelpTopic> relabelled = HelpContent::topics();
    EXPECT_TRUE(find(relabelled, u"island"_qs)->searchText().contains(u"ctrl+super+w"));
    EXPECT_FALSE(find(relabelled, u"island"_qs)->searchText().contains(u"ctrl+super+v"));
}

// The texts describe this program on Linux: no Mac keys, apps or settings.
TEST_F(HelpContentTest, NoTopicSpeaksOfTheMac)
{
    // All in lower case, because the search text is. The two escapes are the Mac's signs for
    // Command and Control. The plus after command and option limits them to key names, so the
    // plain words may still appear. Matching is by substring, so "docked" would fail as "dock"
    // does.
    const QStringList foreign{u"cmd"_qs,    u"command+"_qs,    u"\u2318"_qs,       u"\u2303"_qs, u"option+"_qs,
                              u"finder"_qs, u"macos"_qs,       u"this mac"_qs,     u"apple"_qs,  u"accessibility"_qs,
                              u"dock"_qs,   u"menu bar"_qs,    u"system settings"_qs};
    for (const HelpTopic &topic : HelpContent::topics()) {
        const QString text = topic.searchText();
        for (const QString &word : foreign)
            EXPECT_FALSE(text.contains(word)) << topic.id << " mentions " << word;
    }
}

TEST(HelpTopic, SearchTextJoinsTitleAndEveryBlockLowerCased)
{
    const HelpTopic topic{u"t"_qs, u"The Title"_qs, u"doc"_qs, {
        HelpBlock::heading(u"A Heading"_qs),
        HelpBlock::paragraph(u"Some **bold** text"_qs),
        HelpBlock::bullets({u"First"_qs, u"Second"_qs}),
        HelpBlock::keys({{u"Ctrl+1"_qs, u"Paste One"_qs}, {u"Esc"_qs, u"Close"_qs}}),
    }};
    // The parts are joined by single spaces in page order, and each key row gives its keys and
    // then its description. The asterisks of bold text stay in, so a query that runs across them
    // has to include them.
    EXPECT_EQ(topic.searchText(), u"the title a heading some **bold** text first second ctrl+1 paste one esc close"_qs);
}

// Small enough to work out every result by hand: "queue" is in the paragraph of alpha and the key
// row of gamma, and nowhere in beta.
const QList<HelpTopic> sample{
    {u"alpha"_qs, u"Alpha"_qs, u"doc"_qs, {HelpBlock::paragraph(u"Lines up the paste queue."_qs)}},
    {u"beta"_qs, u"Beta"_qs, u"doc"_qs, {HelpBlock::bullets({u"Nothing here"_qs})}},
    {u"gamma"_qs, u"Gamma"_qs, u"doc"_qs, {HelpBlock::keys({{u"Ctrl+Q"_qs, u"Queue the next"_qs}})}},
};

TEST(HelpFilter, MatchesTheTrimmedLowerCasedQueryInTopicOrder)
{
    struct Row {
        const char *intent;
        QString query;
        QStringList expected;
    };
    // A query is one piece of text and isn't split into words. "ctrl+q queue" finds gamma because
    // its keys and description stand side by side in the search text, and "e paste q" lies inside
    // "the paste queue". Only spaces and tabs are trimmed: "queue\n" keeps its line break, which
    // no topic contains. A blank query is empty after trimming and lists everything.
    const QList<Row> rows{
        {"empty_lists_all", u""_qs, {u"alpha"_qs, u"beta"_qs, u"gamma"_qs}},
        {"blank_lists_all", u" \t "_qs, {u"alpha"_qs, u"beta"_qs, u"gamma"_qs}},
        {"body_words", u"queue"_qs, {u"alpha"_qs, u"gamma"_qs}},
        {"capitals_do_not_matter", u"QuEuE"_qs, {u"alpha"_qs, u"gamma"_qs}},
        {"spaces_and_tabs_trimmed", u"  queue\t"_qs, {u"alpha"_qs, u"gamma"_qs}},
        {"key_table_rows", u"ctrl+q queue"_qs, {u"gamma"_qs}},
        {"title", u"beta"_qs, {u"beta"_qs}},
        {"plain_substring", u"e paste q"_qs, {u"alpha"_qs}},
        {"line_break_not_trimmed", u"queue\n"_qs, {}},
        {"no_match", u"zebra"_qs, {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ids(HelpContent::filtered(sample, row.query)), row.expected) << row.intent;
}

TEST(HelpFilter, SelectionStaysWhenListedOrNothingMatchesElseMovesToTheFirstMatch)
{
    const QList<HelpTopic> alphaGamma = HelpContent::filtered(sample, u"queue"_qs);
    const QList<HelpTopic> none = HelpContent::filtered(sample, u"zebra"_qs);
    struct Row {
        const char *intent;
        QList<HelpTopic> matches;
        std::optional<QString> selection;
        std::optional<QString> expected;
    };
    // Gamma is the second match, so the first row shows that a listed selection stays and doesn't
    // jump to the top. Beta isn't listed and gives way to alpha, the first match. With no matches
    // the selection comes back as it was, even when there is none.
    const QList<Row> rows{
        {"selected_among_matches", alphaGamma, u"gamma"_qs, u"gamma"_qs},
        {"selected_not_among_matches", alphaGamma, u"beta"_qs, u"alpha"_qs},
        {"nothing_selected", alphaGamma, std::nullopt, u"alpha"_qs},
        {"no_match_keeps_selection", none, u"beta"_qs, u"beta"_qs},
        {"no_match_keeps_nothing", none, std::nullopt, std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HelpContent::selectionAfterFilter(row.matches, row.selection), row.expected) << row.intent;
}

// Words that appear only in the pages' bodies find them.
TEST_F(HelpContentTest, SearchFindsTopicsByWordsInTheirText)
{
    const QList<HelpTopic> topics = HelpContent::topics();
    // The capitals check that the query is lower-cased against the real pages too. The brackets in
    // "[redacted]" are plain characters and not a pattern.
    const QList<std::pair<QString, QStringList>> rows{
        {u"XWayland"_qs, {u"start"_qs, HelpContent::sessionsTopicId}},
        {u"tesseract"_qs, {u"images"_qs, u"acknowledgements"_qs}},
        {u"Snipwell.json"_qs, {u"privacy"_qs, u"settings"_qs}},
        {u"[redacted]"_qs, {u"ai"_qs}},
        {u"control.json"_qs, {u"velvix"_qs}},
    };
    for (const auto &[query, expected] : rows) {
        const QStringList found = ids(HelpContent::filtered(topics, query));
        for (const QString &id : expected) {
            // Further topics may match as well. Only the listed ones are required, so the pages
            // can mention these words elsewhere.
            EXPECT_TRUE(found.contains(id)) << query << " should find " << id << ", found " << found.join(u", ");
            // With the word absent from the title, the hit must come from the page's text.
            EXPECT_FALSE(find(topics, id)->title.contains(query, Qt::CaseInsensitive));
        }
    }
}

} // namespace
