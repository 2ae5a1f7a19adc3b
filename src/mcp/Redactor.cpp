#include "Redactor.h"

#include "core/Graphemes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <bitset>
#include <functional>
#include <vector>

namespace {

// The forms, in the order they are applied.
enum Form {
    pemPrivateKey, anthropicKey, openAIKey, stripeKey, gitHubToken, gitHubFineGrainedToken, gitLabToken, slackToken,
    slackWebhook, awsKeyId, googleKey, npmToken, jsonWebToken, hexRun, httpCredentials, urlPassword, curlUser,
    keyAssignment, netrcPassword, xmlSecretElement, formCount
};

// What a match becomes: capture group 1 when kept, then the literal text.
struct Replacement {
    bool keepsFirstGroup = false;
    QString text;
};

struct Pattern {
    QRegularExpression expression;
    Replacement replacement;
};

struct Source {
    const char *expression;
    Replacement replacement;
};

// Texts are made valid UTF-16 once, up front, so that matching can skip PCRE2's own
// check of the whole text on every call (which made blanking a long text with many
// candidate places quadratic).
constexpr auto unchecked = QRegularExpression::DontCheckSubjectStringMatchOption;

QRegularExpression compiled(const QString &source)
{
    QRegularExpression expression(source, QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

// The forms, applied in this order; later ones see the output of earlier ones. Unicode
// properties are on, so \s, \b and \w know every script.
const std::vector<Source> &sources()
{
    static const Replacement blank{false, QStringLiteral("[redacted]")};
    static const std::vector<Source> list{
        // Private keys in PEM armour, through the end line or, without one, the end of the text.
        {R"(-----BEGIN [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----[\s\S]*?(?:-----END [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----|\z))",
         blank},
        {R"(\bsk-ant-[A-Za-z0-9_\-]{20,})", blank},                   // Anthropic
        {R"(\bsk-(?:proj-)?[A-Za-z0-9_\-]{20,})", blank},             // OpenAI
        {R"(\b(?:sk|rk|pk)_(?:live|test)_[A-Za-z0-9]{16,})", blank},  // Stripe
        {R"(\bgh[pousr]_[A-Za-z0-9]{30,})", blank},                   // GitHub classic
        {R"(\bgithub_pat_[A-Za-z0-9_]{30,})", blank},                 // GitHub fine-grained
        {R"(\bglpat-[A-Za-z0-9_\-]{20,})", blank},                    // GitLab
        {R"(\bxox[abposr]-[A-Za-z0-9\-]{10,})", blank},               // Slack tokens
        {R"(https://hooks\.slack\.com/services/\S*)", blank},         // Slack webhooks
        {R"(\b(?:AKIA|ASIA)[A-Z0-9]{16}\b)", blank},                  // AWS key ids
        {R"(\bAIza[A-Za-z0-9_\-]{30,})", blank},                      // Google API keys
        {R"(\bnpm_[A-Za-z0-9]{36}\b)", blank},                        // npm
        {R"(\beyJ[A-Za-z0-9_\-]{8,}\.eyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,})", blank}, // JWT
        {R"(\b[0-9a-fA-F]{48,}\b)", blank},
        {R"((?i)\b(bearer|basic)[ \t]+[A-Za-z0-9._~+/=\-]{16,})", {true, QStringLiteral(" [redacted]")}},
        {R"(\b([a-zA-Z][a-zA-Z0-9+.\-]{0,20}://[^\s:/@]*:)[^\s/]+@)", {true, QStringLiteral("[redacted]@")}},
        {R"((-u[ \t]+[^\s:]+:)\S+)", {true, QStringLiteral("[redacted]")}},
        // key = value where the key names a secret ("author" and "authorization" do not).
        {R"((?i)((?:^|[\s;,{?&(])["']?[\p{L}\p{N}_.\-]*)"
         R"((?:secret|token|passw(?:or)?d|passphrase|pass|pwd|api[_\-]?key|private[_\-]?key|access[_\-]?key|account[_\-]?key|credential|session|cookie|auth(?!or)))"
         R"([\p{L}\p{N}_.\-]*["']?[ \t]*[:=][ \t]*)("[^"\r\n]*"|'[^'\r\n]*'|[^\s;,&"'})]+))",
         {true, QStringLiteral("[redacted]")}},
        // .netrc and prose: "password" and a value after a space, unless the value is a plain word.
        {R"(((?i:\bpassw(?:or)?d)[ \t]+)(?![A-Za-z][a-z]*[.,;:!?)]*(?:\s|$))\S{4,})", {true, QStringLiteral("[redacted]")}},
        // An XML element whose name says it holds a secret: its text, up to the closing tag.
        {R"((<([\w.:\-]*(?i:passw(?:or)?d|passphrase|secret|token|api[_\-]?key|private[_\-]?key|access[_\-]?key|account[_\-]?key|credential)[\w.:\-]*)(?:\s[^<>]*)?>)[^<]+(?=</\2>))",
         {true, QStringLiteral("[redacted]")}},
    };
    return list;
}

// The compiled forms, indexed by Form.
const std::vector<Pattern> &patterns()
{
    static const std::vector<Pattern> list = [] {
        std::vector<Pattern> built;
        for (const Source &source : sources())
            built.push_back({compiled(QString::fromUtf8(source.expression)), source.replacement});
        Q_ASSERT(built.size() == formCount);
        return built;
    }();
    return list;
}

// The text with every unpaired surrogate replaced by U+FFFD (no copy when there is none).
QString validUtf16(const QString &text)
{
    QString valid = text;
    const QChar *units = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!units[i].isSurrogate())
            continue;
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate())
            ++i;
        else
            valid[i] = QChar::ReplacementCharacter;
    }
    return valid;
}

void appendReplacement(QString &result, const QRegularExpressionMatch &match, const Replacement &replacement)
{
    if (replacement.keepsFirstGroup)
        result += match.capturedView(1);
    result += replacement.text;
}

// Every non-overlapping match, left to right, replaced; none when nothing matched.
std::optional<QString> replaceAll(const QString &text, const Pattern &pattern)
{
    QString result;
    qsizetype copied = 0;
    bool replaced = false;
    QRegularExpressionMatchIterator matches =
        pattern.expression.globalMatch(text, 0, QRegularExpression::NormalMatch, unchecked);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        appendReplacement(result, match, pattern.replacement);
        copied = match.capturedEnd();
        replaced = true;
    }
    if (!replaced)
        return std::nullopt;
    result += QStringView(text).mid(copied);
    return result;
}

// Which forms can match in the text, in one pass over it: each form needs a literal
// (its vendor prefix, "://", a long hexadecimal run, ":", "=", "passw" or "</") that is cheap
// to spot, while running all twenty expressions means twenty passes.
std::bitset<formCount> candidateForms(QStringView text)
{
    std::bitset<formCount> forms;
    const qsizetype size = text.size();
    // The second unit is compared inline first: most letters that begin a prefix are
    // followed by something else.
    const auto at = [text, size](qsizetype i, QStringView literal) {
        return i + 1 < size && text[i + 1] == literal[1] && text.mid(i).startsWith(literal);
    };
    const auto atIgnoringCase = [text, size](qsizetype i, QStringView literal) {
        return i + 1 < size && (text[i + 1].unicode() | 0x20) == literal[1].unicode() &&
               text.mid(i).startsWith(literal, Qt::CaseInsensitive);
    };
    qsizetype hexDigits = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        const bool hex = (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'f');
        hexDigits = hex ? hexDigits + 1 : 0;
        if (hexDigits >= 48)
            forms.set(hexRun);
        switch (c) {
        case u'-':
            if (at(i, u"-----BEGIN "))
                forms.set(pemPrivateKey);
            if (at(i, u"-u ") || at(i, u"-u\t"))
                forms.set(curlUser);
            break;
        case u's':
            if (at(i, u"sk-")) {
                forms.set(openAIKey);
                if (at(i, u"sk-ant-"))
                    forms.set(anthropicKey);
            }
            break;
        case u'k':
            if (at(i, u"k_live_") || at(i, u"k_test_"))
                forms.set(stripeKey);
            break;
        case u'g':
            if (i + 3 < size && text[i + 1] == u'h' && text[i + 3] == u'_' && QStringView(u"pousr").contains(text[i + 2]))
                forms.set(gitHubToken);
            if (at(i, u"github_pat_"))
                forms.set(gitHubFineGrainedToken);
            if (at(i, u"glpat-"))
                forms.set(gitLabToken);
            break;
        case u'x':
            if (at(i, u"xox"))
                forms.set(slackToken);
            break;
        case u'h':
            if (at(i, u"https://hooks.slack.com/services/"))
                forms.set(slackWebhook);
            break;
        case u'A':
            if (at(i, u"AKIA") || at(i, u"ASIA"))
                forms.set(awsKeyId);
            if (at(i, u"AIza"))
                forms.set(googleKey);
            break;
        case u'n':
            if (at(i, u"npm_"))
                forms.set(npmToken);
            break;
        case u'e':
            if (at(i, u"eyJ"))
                forms.set(jsonWebToken);
            break;
        case u'b':
        case u'B':
            if (atIgnoringCase(i, u"bearer") || atIgnoringCase(i, u"basic"))
                forms.set(httpCredentials);
            break;
        case u':':
            forms.set(keyAssignment);
            if (at(i, u"://"))
                forms.set(urlPassword);
            break;
        case u'=':
            forms.set(keyAssignment);
            break;
        case u'p':
        case u'P':
            if (atIgnoringCase(i, u"passw"))
                forms.set(netrcPassword);
            break;
        case u'<':
            if (at(i, u"</"))
                forms.set(xmlSecretElement);
            break;
        default:
            break;
        }
    }
    return forms;
}

bool isKeyCharacter(const QString &text, qsizetype index)
{
    const QChar c = text[index];
    if (c == u'_' || c == u'.' || c == u'-' || c.isLetterOrNumber())
        return true;
    // A letter or digit outside the BMP is a surrogate pair.
    if (c.isLowSurrogate() && index > 0 && text[index - 1].isHighSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(text[index - 1], c));
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text[index + 1]));
    return false;
}

bool isKeyDelimiter(QChar c)
{
    return c.isSpace() || c == u';' || c == u',' || c == u'{' || c == u'?' || c == u'&' || c == u'(';
}

// The key/value form, found from its keywords rather than tried at every position: a match
// begins at the delimiter (or the text's start) in front of the key that holds a keyword,
// so each keyword found gives the one place where the full expression is tried, anchored.
// Same matches, left to right, as the expression's own global search; none when nothing matched.
std::optional<QString> replaceKeyAssignments(const QString &text, const Pattern &pattern)
{
    static const QRegularExpression keyword = compiled(QStringLiteral(
        "(?i)(?:secret|token|passw(?:or)?d|passphrase|pass|pwd|api[_\\-]?key|private[_\\-]?key|access[_\\-]?key|"
        "account[_\\-]?key|credential|session|cookie|auth(?!or))"));
    QString result;
    qsizetype copied = 0;
    qsizetype position = 0;
    for (;;) {
        const QRegularExpressionMatch found = keyword.match(text, position, QRegularExpression::NormalMatch, unchecked);
        if (!found.hasMatch())
            break;
        qsizetype runStart = found.capturedStart();
        while (runStart > 0 && isKeyCharacter(text, runStart - 1))
            --runStart;
        qsizetype runEnd = found.capturedEnd();
        while (runEnd < text.size() && isKeyCharacter(text, runEnd))
            ++runEnd;
        qsizetype start = runStart;
        if (start > 0 && (text[start - 1] == u'"' || text[start - 1] == u'\''))
            --start;
        if (start > 0) {
            if (!isKeyDelimiter(text[start - 1])) {
                position = runEnd;
                continue;
            }
            --start;
        }
        if (start < position) {
            position = runEnd;
            continue;
        }
        const QRegularExpressionMatch match = pattern.expression.match(
            text, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption | unchecked);
        if (!match.hasMatch()) {
            position = runEnd;
            continue;
        }
        result += QStringView(text).mid(copied, start - copied);
        appendReplacement(result, match, pattern.replacement);
        copied = position = match.capturedEnd();
    }
    if (copied == 0)
        return std::nullopt;
    result += QStringView(text).mid(copied);
    return result;
}

bool isUuid(const QString &text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

bool isVersion(const QString &text)
{
    static const QRegularExpression version(QStringLiteral(R"(^v?\d+(\.\d+)+([\-+][A-Za-z0-9.]+)?$)"));
    return version.match(text).hasMatch();
}

// The code point starting at index (a surrogate pair read as one).
char32_t codePointAt(const QString &text, qsizetype index)
{
    const QChar first = text[index];
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[index + 1]);
    return first.unicode();
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// A word folded for matching: decomposed, the combining marks (the diacritics) dropped,
// case folded. ASCII words, the common case, only need lower-casing.
QString folded(QStringView word, bool ascii)
{
    if (ascii)
        return word.toString().toLower();
    const QString decomposed = word.toString().normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size();) {
        const char32_t c = codePointAt(decomposed, i);
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            kept.append(decomposed.mid(i, width));
        i += width;
    }
    return kept.toCaseFolded();
}

// Calls visit(word, ascii) with each word of the text as written, in order, until it
// returns false. Words are split at every character that is not a letter, mark or digit;
// ascii tells that the word needs no more folding than lower-casing.
template <typename Visitor>
void forEachWord(const QString &text, Visitor visit)
{
    qsizetype start = -1;
    bool ascii = true;
    for (qsizetype i = 0; i <= text.size();) {
        const char32_t c = i < text.size() ? codePointAt(text, i) : U' ';
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        const bool inWord = c < 0x80 ? (c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'z')
                                     : isWordCharacter(c);
        if (inWord) {
            if (start < 0) {
                start = i;
                ascii = true;
            }
            ascii &= c < 0x80;
        } else if (start >= 0) {
            const QStringView word = QStringView(text).mid(start, i - start);
            start = -1;
            if (!visit(word, ascii))
                return;
        }
        i += width;
    }
}


// Whether a part of a name or a path (a word, a folder) looks like a generated password or
// key: a bare secret that also has a character no ordinary name has, or a long run of
// letters and digits in both cases. "IMG_20250101_123456.jpg" and "api-v2-2025" stay.
bool looksLikeGeneratedSecret(QStringView part)
{
    const QString value = part.toString();
    if (!Redactor::looksLikeBareSecret(value))
        return false;
    static const QRegularExpression unusual(QStringLiteral(R"([^\p{L}\p{N}_.,()\[\]{}+@~'\- ])"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (unusual.match(value).hasMatch())
        return true;
    // A file's extension does not make a generated name ordinary.
    static const QRegularExpression mixedRun(
        QStringLiteral(R"(^(?=[^.]*\p{Lu})(?=[^.]*\p{Ll})(?=[^.]*\p{N})[\p{L}\p{N}]{16,}(?:\.[A-Za-z0-9]{1,5})?$)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    return mixedRun.match(value).hasMatch();
}

// The text with each part between separators blanked on its own: known forms inside it,
// then the whole part when it looks like a generated secret. Separators stay as they are.
QString redactParts(const QString &text, const std::function<bool(QChar)> &isSeparator)
{
    QString result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i]))
            continue;
        const QString part = text.mid(start, i - start);
        const QString blanked = Redactor::redactFormats(part);
        result += blanked == part && looksLikeGeneratedSecret(part) ? Redactor::marker : blanked;
        if (i < text.size())
            result += text[i];
        start = i + 1;
    }
    return result;
}

} // namespace

namespace Redactor {

QString redactFormats(const QString &text)
{
    QString result = validUtf16(graphemePrefix(text, maxExamined));
    std::bitset<formCount> candidates = candidateForms(result);
    for (int form = 0; form < formCount; ++form) {
        if (!candidates[form])
            continue;
        const Pattern &pattern = patterns()[form];
        std::optional<QString> replaced =
            form == keyAssignment ? replaceKeyAssignments(result, pattern) : replaceAll(result, pattern);
        // A replacement changes the text the later forms see: look again.
        if (replaced) {
            result = std::move(*replaced);
            candidates = candidateForms(result);
        }
    }
    return result;
}

QString redact(const QString &text)
{
    const QString result = redactFormats(text);
    if (result != text)
        return result;
    return looksLikeBareSecret(text) ? marker : text;
}

QString redactPath(const QString &path)
{
    return redactParts(graphemePrefix(path, maxExamined), [](QChar c) { return c == u'/'; });
}

QString redactName(const QString &name)
{
    // Forms that span words ("password Pl4in…") first, then word by word.
    return redactParts(redactFormats(name), [](QChar c) { return c.isSpace(); });
}

bool containsSecret(const QString &text)
{
    return redact(text) != text;
}

bool looksLikeBareSecret(const QString &text)
{
    const QString value = text.trimmed();
    if (value.size() < 10) // fewer than 10 units cannot be 10 characters
        return false;
    // White space inside rules a value out; looking for it first spares long texts the
    // character-by-character pass below.
    if (std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSpace(); }))
        return false;

    // One pass over the characters: their count and classes, by Unicode properties of
    // each character's base.
    qsizetype length = 0;
    bool lower = false, upper = false, number = false, symbol = false;
    bool onlyIdentifierCharacters = true, onlyHexDigits = true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        if (++length > 256)
            return false;
        const char32_t base = codePointAt(value, start);
        const bool isLetter = QChar::isLetter(base);
        const bool isNumber = QChar::isNumber(base);
        lower |= QChar::isLower(base);
        upper |= QChar::isUpper(base);
        number |= isNumber;
        symbol |= !isLetter && !isNumber;
        if (!isLetter && base != U'_' && base != U'-' && base != U'.')
            onlyIdentifierCharacters = false;
        if (end - start != 1 || !isHexDigit(value[start]))
            onlyHexDigits = false;
    }
    if (length < 10)
        return false;
    if (value.contains(u"://") || value.startsWith(u'/') || value.startsWith(u'~') || value.startsWith(u'.'))
        return false;
    if (value.contains(u'@') && value.contains(u'.') && !value.startsWith(u'@'))
        return false;

    const int classes = int(lower) + int(upper) + int(number) + int(symbol);
    if (classes < 2 || (!number && !upper))
        return false;
    if (classes == 2) {
        if (symbol && onlyIdentifierCharacters)
            return false;
        if (lower && upper)
            return false;
    }
    if (length < 48 && onlyHexDigits)
        return false;
    if (isUuid(value) || isVersion(value))
        return false;
    return classes == 2 ? length >= 24 : length >= 12;
}

QStringList tokens(const QString &text)
{
    QStringList words;
    forEachWord(text, [&words](QStringView word, bool ascii) {
        if (QString foldedWord = folded(word, ascii); !foldedWord.isEmpty())
            words.append(foldedWord);
        return true;
    });
    return words;
}

bool queryMatches(const QString &query, const QString &visibleText)
{
    QStringList unmatched = tokens(query);
    if (unmatched.isEmpty())
        return true;
    // Stops reading at the word that completes the match. Query words are folded already;
    // an ASCII word of the text is compared ignoring case instead of being folded (and
    // copied) first.
    forEachWord(visibleText, [&unmatched](QStringView word, bool ascii) {
        if (ascii) {
            unmatched.removeIf([word](const QString &wanted) { return word.startsWith(wanted, Qt::CaseInsensitive); });
        } else {
            const QString foldedWord = folded(word, false);
            unmatched.removeIf([&foldedWord](const QString &wanted) { return foldedWord.startsWith(wanted); });
        }
        return !unmatched.isEmpty();
    });
    return unmatched.isEmpty();
}

} // namespace Redactor
