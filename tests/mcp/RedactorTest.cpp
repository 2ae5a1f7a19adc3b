#include "mcp/Redactor.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

namespace {

struct Case {
    const char *name;
    QString input;
    QString expected;
};

QString repeat(const char *unit, int times)
{
    return QString::fromLatin1(unit).repeated(times);
}

} // namespace

// Each known form: a hit and a near miss that must stay as it is.
TEST(Redactor, patternsBlankKnownFormsAndLeaveNearMisses)
{
    const QString alnum36 = repeat("aB3d", 9);
    const Case cases[] = {
        {"pem_key", u"a\n-----BEGIN RSA PRIVATE KEY-----\nMIIEabc\ndef\n-----END RSA PRIVATE KEY-----\nb"_qs, u"a\n[redacted]\nb"_qs},
        {"pem_pgp_block", u"-----BEGIN PGP PRIVATE KEY BLOCK-----\nxyz\n-----END PGP PRIVATE KEY BLOCK-----"_qs, u"[redacted]"_qs},
        {"pem_without_end", u"key: -----BEGIN PRIVATE KEY-----\nMIIEabc\nrest of text"_qs, u"key: [redacted]"_qs},
        {"pem_public_key", u"-----BEGIN PUBLIC KEY-----\nabc\n-----END PUBLIC KEY-----"_qs, u"-----BEGIN PUBLIC KEY-----\nabc\n-----END PUBLIC KEY-----"_qs},
        {"anthropic", u"use sk-ant-api03-" + repeat("x", 20) + u" now", u"use [redacted] now"_qs},
        {"openai_project", u"sk-proj-" + repeat("Ab_-", 5), u"[redacted]"_qs},
        {"openai_plain", u"sk-" + repeat("a1", 10), u"[redacted]"_qs},
        {"openai_inside_word", u"task-" + repeat("a1", 10), u"task-" + repeat("a1", 10)},
        {"stripe_live", u"sk_live_" + repeat("a1", 8), u"[redacted]"_qs},
        {"stripe_short", u"pk_test_abc123"_qs, u"pk_test_abc123"_qs},
        {"stripe_other_mode", u"sk_prod_" + repeat("a1", 8), u"sk_prod_" + repeat("a1", 8)},
        {"github_classic", u"ghp_" + alnum36, u"[redacted]"_qs},
        {"github_unknown_kind", u"ghx_" + alnum36, u"ghx_" + alnum36},
        {"github_fine_grained", u"github_pat_" + repeat("a_1", 11), u"[redacted]"_qs},
        {"gitlab", u"glpat-" + repeat("a-1", 7), u"[redacted]"_qs},
        {"slack_token", u"xoxb-1234567890-abc"_qs, u"[redacted]"_qs},
        {"slack_unknown_type", u"xoxz-1234567890-abc"_qs, u"xoxz-1234567890-abc"_qs},
        {"slack_webhook", u"hook https://hooks.slack.com/services/T0/B0/XyZ then"_qs, u"hook [redacted] then"_qs},
        {"aws_key_id", u"id AKIAIOSFODNN7EXAMPLE."_qs, u"id [redacted]."_qs},
        {"aws_key_id_too_long", u"AKIAIOSFODNN7EXAMPLEX"_qs, u"AKIAIOSFODNN7EXAMPLEX"_qs},
        {"google_key", u"AIza" + repeat("a_1-B", 7), u"[redacted]"_qs},
        {"npm_token", u"npm_" + alnum36, u"[redacted]"_qs},
        {"npm_token_short", u"npm_" + alnum36.left(35), u"npm_" + alnum36.left(35)},
        {"jwt", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0In0.abcdefghijk"_qs, u"[redacted]"_qs},
        {"hex_48", repeat("ab12", 12), u"[redacted]"_qs},
        {"hex_47", repeat("ab12", 12).left(47), repeat("ab12", 12).left(47)},
        {"bearer_any_case", u"Authorization: bEaReR   abcdefghijklmnop1234"_qs, u"Authorization: bEaReR [redacted]"_qs},
        {"basic_short", u"Basic abc"_qs, u"Basic abc"_qs},
        {"url_password", u"postgres://user:hunter2@db.example.com/app"_qs, u"postgres://user:[redacted]@db.example.com/app"_qs},
        {"url_without_password", u"https://user@example.com/x"_qs, u"https://user@example.com/x"_qs},
        {"curl_user", u"curl -u admin:s3cr3t https://example.com"_qs, u"curl -u admin:[redacted] https://example.com"_qs},
        {"assignment", u"password=hunter2"_qs, u"password=[redacted]"_qs},
        {"assignment_quoted_json", u"{\"api_key\": \"abc def\", \"x\": 1}"_qs, u"{\"api_key\": [redacted], \"x\": 1}"_qs},
        {"assignment_in_query", u"https://x.example/?a=1&token=abc123&b=2"_qs, u"https://x.example/?a=1&token=[redacted]&b=2"_qs},
        {"assignment_in_call", u"login(SESSION_ID:xyz)"_qs, u"login(SESSION_ID:[redacted])"_qs},
        {"assignment_longer_key", u"export MY_SECRET_VALUE = 'q w e'"_qs, u"export MY_SECRET_VALUE = [redacted]"_qs},
        {"author_keeps_value", u"author: Jane Doe"_qs, u"author: Jane Doe"_qs},
        {"authorization_header_word", u"authorization=xyz"_qs, u"authorization=xyz"_qs},
        {"plain_prose", u"nothing to see"_qs, u"nothing to see"_qs},
        {"netrc_line", u"machine example.com login me password Pl4inNetrcPw"_qs, u"machine example.com login me password [redacted]"_qs},
        {"netrc_passwd_any_case", u"PASSWD hunter22 next"_qs, u"PASSWD [redacted] next"_qs},
        {"password_then_plain_word", u"Password Manager and password reset."_qs, u"Password Manager and password reset."_qs},
        {"azure_account_key", u"AccountName=store1;AccountKey=q83hF+x/Zk9==;EndpointSuffix=core"_qs, u"AccountName=store1;AccountKey=[redacted];EndpointSuffix=core"_qs},
        {"xml_password", u"<user>me</user><password>Xml$ecret1</password>"_qs, u"<user>me</user><password>[redacted]</password>"_qs},
        {"xml_with_attribute_and_prefix", u"<ns:apiKey type=\"x\">k-123</ns:apiKey>"_qs, u"<ns:apiKey type=\"x\">[redacted]</ns:apiKey>"_qs},
        {"xml_other_element", u"<name>Xml$ecret1</name>"_qs, u"<name>Xml$ecret1</name>"_qs},
        {"xml_unclosed", u"<password>text and more"_qs, u"<password>text and more"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Redactor::redactFormats(c.input), c.expected) << c.name;
}

TEST(Redactor, bareSecretsAreBlankedWhole)
{
    const Case cases[] = {
        {"lower_digits_24", u"k7x2m9q4w8e1r5t3y6u0i2o4"_qs, u"[redacted]"_qs},
        {"lower_digits_23", u"k7x2m9q4w8e1r5t3y6u0i2o"_qs, u"k7x2m9q4w8e1r5t3y6u0i2o"_qs},
        {"three_classes_12", u"aB3dE5gH7jK9"_qs, u"[redacted]"_qs},
        {"three_classes_11", u"aB3dE5gH7jK"_qs, u"aB3dE5gH7jK"_qs},
        {"with_blanks_around", u"  aB3dE5gH7jK9\n"_qs, u"[redacted]"_qs},
        {"commit_id", u"3f786850e387550fdab836ed7e6dc881de23001b"_qs, u"3f786850e387550fdab836ed7e6dc881de23001b"_qs},
        {"uuid", u"123e4567-e89b-12d3-a456-426614174000"_qs, u"123e4567-e89b-12d3-a456-426614174000"_qs},
        {"version", u"1.2.30-beta.4"_qs, u"1.2.30-beta.4"_qs},
        {"constant_name", u"MAX_BUFFER_SIZE_LIMIT"_qs, u"MAX_BUFFER_SIZE_LIMIT"_qs},
        {"mixed_case_word", u"CamelCaseWordHereAndThere"_qs, u"CamelCaseWordHereAndThere"_qs},
        {"mail_address", u"someone1@Example.com"_qs, u"someone1@Example.com"_qs},
        {"path", u"/usr/local/bin/Thing12"_qs, u"/usr/local/bin/Thing12"_qs},
        {"home_path", u"~/Documents/Thing12"_qs, u"~/Documents/Thing12"_qs},
        {"relative_path", u"./build/Thing12x"_qs, u"./build/Thing12x"_qs},
        {"address", u"https://example.com/Ab12Cd34"_qs, u"https://example.com/Ab12Cd34"_qs},
        {"inner_space", u"Ab12Cd34 Ef56Gh78"_qs, u"Ab12Cd34 Ef56Gh78"_qs},
        {"too_long", repeat("xY7", 86), repeat("xY7", 86)},
        {"short_text", u"hello"_qs, u"hello"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Redactor::redact(c.input), c.expected) << c.name;

    EXPECT_TRUE(Redactor::containsSecret(u"token=abc"_qs));
    EXPECT_FALSE(Redactor::containsSecret(u"just words"_qs));
}

// A lone surrogate (JSON allows "\ud800") once made every expression fail on the whole text,
// so nothing in it was blanked.
TEST(Redactor, unpairedSurrogatesDoNotShieldSecrets)
{
    const QString text = u"password=hunter2 "_qs + QChar(0xD800) + u" tail"_qs;
    EXPECT_EQ(Redactor::redactFormats(text), u"password=[redacted] "_qs + QChar(QChar::ReplacementCharacter) + u" tail"_qs);
}

TEST(Redactor, valuesPastTheCapComeBackCapped)
{
    const QString huge(Redactor::maxExamined + 10, u'x');
    const QString result = Redactor::redact(huge);
    EXPECT_EQ(result.size(), Redactor::maxExamined);
    EXPECT_TRUE(Redactor::containsSecret(huge));

    // The cap counts characters, not UTF-16 units: a text of emoji keeps 200,000 of them.
    const QString emoji = QString::fromUtf8("\U0001F600").repeated(Redactor::maxExamined + 1);
    EXPECT_EQ(Redactor::redactFormats(emoji).size(), 2 * Redactor::maxExamined);
}

TEST(Redactor, queryWordsMatchWordStartsFoldedForCaseAndAccents)
{
    const struct {
        const char *name;
        const char *query;
        const char *visible;
        bool matches;
    } cases[] = {
        {"prefixes", "rep err", "The Report has errors", true},
        {"middle_of_word", "port", "The Report", false},
        {"accent_and_case", "CAFE", "un café crème", true},
        {"accent_in_query", "crème", "CREME brulee", true},
        {"only_punctuation", "?!", "anything", true},
        {"empty_query", "", "", true},
        {"one_word_missing", "report cake", "The Report", false},
        {"blanked_key", "hunter2", "password=[redacted]", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Redactor::queryMatches(QString::fromUtf8(c.query), QString::fromUtf8(c.visible)), c.matches)
            << c.name;
    EXPECT_EQ(Redactor::tokens(QString::fromUtf8("Ünïcödé-Wörds, 42!")),
              (QStringList{u"unicode"_qs, u"words"_qs, u"42"_qs}));
}

// The blanking takes shortcuts (forms skipped when a cheap test rules them out, the
// key/value form found from its keywords). Guards against a shortcut changing a result:
// random texts built from the forms' own pieces must blank exactly as the plain
// expressions, applied one after another, do.
TEST(Redactor, shortcutsBlankExactlyAsThePlainExpressions)
{
    const char *sources[] = {
        R"(-----BEGIN [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----[\s\S]*?(?:-----END [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----|\z))",
        R"(\bsk-ant-[A-Za-z0-9_\-]{20,})", R"(\bsk-(?:proj-)?[A-Za-z0-9_\-]{20,})",
        R"(\b(?:sk|rk|pk)_(?:live|test)_[A-Za-z0-9]{16,})", R"(\bgh[pousr]_[A-Za-z0-9]{30,})",
        R"(\bgithub_pat_[A-Za-z0-9_]{30,})", R"(\bglpat-[A-Za-z0-9_\-]{20,})", R"(\bxox[abposr]-[A-Za-z0-9\-]{10,})",
        R"(https://hooks\.slack\.com/services/\S*)", R"(\b(?:AKIA|ASIA)[A-Z0-9]{16}\b)",
        R"(\bAIza[A-Za-z0-9_\-]{30,})", R"(\bnpm_[A-Za-z0-9]{36}\b)",
        R"(\beyJ[A-Za-z0-9_\-]{8,}\.eyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,})", R"(\b[0-9a-fA-F]{48,}\b)",
        R"((?i)\b(bearer|basic)[ \t]+[A-Za-z0-9._~+/=\-]{16,})", R"(\b([a-zA-Z][a-zA-Z0-9+.\-]{0,20}://[^\s:/@]*:)[^\s/]+@)",
        R"((-u[ \t]+[^\s:]+:)\S+)",
        R"((?i)((?:^|[\s;,{?&(])["']?[\p{L}\p{N}_.\-]*(?:secret|token|passw(?:or)?d|passphrase|pass|pwd|api[_\-]?key|private[_\-]?key|access[_\-]?key|account[_\-]?key|credential|session|cookie|auth(?!or))[\p{L}\p{N}_.\-]*["']?[ \t]*[:=][ \t]*)("[^"\r\n]*"|'[^'\r\n]*'|[^\s;,&"'})]+))",
        R"(((?i:\bpassw(?:or)?d)[ \t]+)(?![A-Za-z][a-z]*[.,;:!?)]*(?:\s|$))\S{4,})",
        R"((<([\w.:\-]*(?i:passw(?:or)?d|passphrase|secret|token|api[_\-]?key|private[_\-]?key|access[_\-]?key|account[_\-]?key|credential)[\w.:\-]*)(?:\s[^<>]*)?>)[^<]+(?=</\2>))",
    };
    const QString templates[] = {u"[redacted]"_qs, u"\\1 [redacted]"_qs, u"\\1[redacted]@"_qs, u"\\1[redacted]"_qs};
    const int templateOf[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    QList<QRegularExpression> plain;
    for (const char *source : sources)
        plain << QRegularExpression(QString::fromUtf8(source), QRegularExpression::UseUnicodePropertiesOption);
    const auto reference = [&](QString text) {
        for (int i = 0; i < 20; ++i)
            text.replace(plain[i], templates[templateOf[i]]);
        return text;
    };

    const QStringList pieces{
        u"token"_qs, u"TOKEN"_qs, u"pass"_qs, u"password"_qs, u"author"_qs, u"auth"_qs, u"api-key"_qs, u"my_secret"_qs,
        u"session.id"_qs, u"="_qs, u":"_qs, u" "_qs, u"\t"_qs, u"\n"_qs, u";"_qs, u","_qs, u"{"_qs, u"}"_qs, u"?"_qs,
        u"&"_qs, u"("_qs, u")"_qs, u"\""_qs, u"'"_qs, u"abc"_qs, u"x9"_qs, u"é"_qs, u"日本"_qs, u"-u "_qs,
        u"https://"_qs, u"ftp://user:"_qs, u"@host"_qs, u"/"_qs, u"bearer "_qs, u"Basic "_qs,
        u"abcdef0123456789abcdef0123456789"_qs, u"sk-ant-"_qs, u"ghp_"_qs, u"AKIA"_qs, u"ABCDEFGHIJKLMNOP"_qs,
        u"-----BEGIN RSA PRIVATE KEY-----"_qs, u"-----END RSA PRIVATE KEY-----"_qs, u"eyJhbGciOi"_qs, u"."_qs,
        u"[redacted]"_qs, QString::fromUtf8("\U0001D400"), u"xoxb-"_qs, u"npm_"_qs, u"AIza"_qs, u"glpat-"_qs,
        u"github_pat_"_qs, u"sk_live_"_qs, u"rk_test_"_qs, u"https://hooks.slack.com/services/"_qs, u"sk-"_qs,
        u"-u\t"_qs, u"0123456789abcdef0123456789abcdef0123"_qs, u"ASIA"_qs, u"passwd "_qs, u"Password"_qs,
        u"Pl4in"_qs, u"reset"_qs, u"<password>"_qs, u"</password>"_qs, u"<x:token a=1>"_qs, u"</x:token>"_qs,
        u"AccountKey"_qs, u"<"_qs, u">"_qs,
    };
    std::mt19937 random(20261216);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; i < length; ++i)
            text += pieces[std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random)];
        ASSERT_EQ(Redactor::redactFormats(text), reference(text)) << "input: " << text.toStdString();
    }
}

// Names and paths are blanked part by part: what looks generated goes, ordinary names stay.
TEST(Redactor, namesAndPathsBlankGeneratedPartsAndKeepOrdinaryOnes)
{
    const Case paths[] = {
        {"assignment_folder", u"/srv/backup/password=Hunter2xyz/notes.txt"_qs, u"/srv/backup/password=[redacted]/notes.txt"_qs},
        {"bare_secret_folder", u"/home/me/Xk9#mP2$vL7qR4wZ/id_ed25519"_qs, u"/home/me/[redacted]/id_ed25519"_qs},
        {"random_run_file", u"/tmp/aB3dE5fG7hJ9kL1mN.txt"_qs, u"/tmp/[redacted]"_qs},
        {"random_run_folder", u"/tmp/aB3dE5fG7hJ9kL1mN/a.txt"_qs, u"/tmp/[redacted]/a.txt"_qs},
        {"known_form_folder", u"/tmp/ghp_"_qs + repeat("aB3d", 9) + u"/x"_qs, u"/tmp/[redacted]/x"_qs},
        {"camera_file", u"/home/me/Pictures/IMG_20250101_123456.jpg"_qs, u"/home/me/Pictures/IMG_20250101_123456.jpg"_qs},
        {"project_folder", u"/home/me/src/api-v2-2025/README.md"_qs, u"/home/me/src/api-v2-2025/README.md"_qs},
    };
    for (const Case &c : paths)
        EXPECT_EQ(Redactor::redactPath(c.input), c.expected) << c.name;

    const Case names[] = {
        {"pane_with_password", u"ssh deploy Xk9#mP2$vL7qR4wZ"_qs, u"ssh deploy [redacted]"_qs},
        {"pane_with_netrc", u"cat .netrc: password Pl4inNetrcPw"_qs, u"cat .netrc: password [redacted]"_qs},
        {"app_name_with_key", u"Editor ghp_"_qs + repeat("aB3d", 9), u"Editor [redacted]"_qs},
        {"project_with_assignment", u"token=abc123 work"_qs, u"token=[redacted] work"_qs},
        {"ordinary_project", u"api-v2-2025"_qs, u"api-v2-2025"_qs},
        {"ordinary_app", u"KeePassXC 2.7.6 (AI tool)"_qs, u"KeePassXC 2.7.6 (AI tool)"_qs},
    };
    for (const Case &c : names)
        EXPECT_EQ(Redactor::redactName(c.input), c.expected) << c.name;
}
