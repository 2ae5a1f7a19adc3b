#include "Redactor.h"

#include "core/Graphemes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

struct Pattern {
    QRegularExpression expression;
    QString replacement; // Qt's form: \1 is capture group 1
};

// The forms, applied in this order; later ones see the output of earlier ones. Unicode
// properties are on, so \s, \b and \w know every script.
const std::vector<Pattern> &patterns()
{
    static const std::vector<Pattern> compiled = [] {
        const QString blank = QStringLiteral("[redacted]");
        const std::pair<const char *, QString> sources[] = {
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
            {R"((?i)\b(bearer|basic)[ \t]+[A-Za-z0-9._~+/=\-]{16,})", QStringLiteral("\\1 [redacted]")},
            {R"(\b([a-zA-Z][a-zA-Z0-9+.\-]{0,20}://[^\s:/@]*:)[^\s/]+@)", QStringLiteral("\\1[redacted]@")},
            {R"((-u[ \t]+[^\s:]+:)\S+)", QStringLiteral("\\1[redacted]")},
            // key = value where the key names a secret ("author" and "authorization" do not).
            {R"((?i)((?:^|[\s;,{?&(])["']?[\p{L}\p{N}_.\-]*)"
             R"((?:secret|token|passw(?:or)?d|passphrase|pass|pwd|api[_\-]?key|private[_\-]?key|access[_\-]?key|credential|session|cookie|auth(?!or)))"
             R"([\p{L}\p{N}_.\-]*["']?[ \t]*[:=][ \t]*)("[^"\r\n]*"|'[^'\r\n]*'|[^\s;,&"'})]+))",
             QStringLiteral("\\1[redacted]")},
        };
        std::vector<Pattern> list;
        for (const auto &[source, replacement] : sources) {
            QRegularExpression expression(QString::fromUtf8(source), QRegularExpression::UseUnicodePropertiesOption);
            if (expression.isValid()) {
                expression.optimize();
                list.push_back({std::move(expression), replacement});
            }
        }
        return list;
    }();
    return compiled;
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

} // namespace

namespace Redactor {

QString redactFormats(const QString &text)
{
    QString result = graphemePrefix(text, maxExamined);
    for (const Pattern &pattern : patterns())
        result.replace(pattern.expression, pattern.replacement);
    return result;
}

QString redact(const QString &text)
{
    const QString result = redactFormats(text);
    if (result != text)
        return result;
    return looksLikeBareSecret(text) ? marker : text;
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
        if (QChar::isSpace(base))
            return false;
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
    // Fold: decompose, drop the combining marks (the diacritics), fold case.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QList<char32_t> kept;
    for (const char32_t c : decomposed.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            kept.append(c);
    }
    const QString folded = QString::fromUcs4(kept.constData(), kept.size()).toCaseFolded();

    QStringList words;
    QString word;
    for (const char32_t c : folded.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c)) {
            word.append(QString::fromUcs4(&c, 1));
        } else if (!word.isEmpty()) {
            words.append(std::exchange(word, QString()));
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

bool queryMatches(const QString &query, const QString &visibleText)
{
    const QStringList wanted = tokens(query);
    if (wanted.isEmpty())
        return true;
    const QStringList visible = tokens(visibleText);
    for (const QString &word : wanted) {
        const bool found = std::any_of(visible.cbegin(), visible.cend(),
                                       [&word](const QString &candidate) { return candidate.startsWith(word); });
        if (!found)
            return false;
    }
    return true;
}

} // namespace Redactor
