#include "TesseractTextRecognizer.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <ZXing/ReadBarcode.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>

namespace {

// Lines Tesseract is less sure of than this are the patterns of pictures and codes read as
// letters, not text.
constexpr float minimumLineConfidence = 40.0f;

QStringList textLines(tesseract::TessBaseAPI &api)
{
    QStringList lines;
    std::unique_ptr<tesseract::ResultIterator> line(api.GetIterator());
    if (!line)
        return lines;
    do {
        if (line->Confidence(tesseract::RIL_TEXTLINE) < minimumLineConfidence)
            continue;
        const std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
        const QString trimmed = text ? QString::fromUtf8(text.get()).trimmed() : QString();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    } while (line->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

// The QR codes in the image, in the order found. Each one is blanked out afterwards: its
// pattern is no text, and Tesseract would read bits of it as letters.
QStringList takeQRCodes(QImage &grey)
{
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Results results =
        ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    QStringList payloads;
    for (const ZXing::Result &result : results) {
        if (!result.isValid())
            continue;
        if (!result.text().empty())
            payloads.append(QString::fromStdString(result.text()));
        QPolygon corners;
        for (const ZXing::PointI &corner : result.position())
            corners << QPoint(corner.x, corner.y);
        // The quiet zone around a code is about a tenth of its width.
        const QRect code = corners.boundingRect();
        const int margin = std::max(code.width(), code.height()) / 10 + 2;
        const QRect blank = code.adjusted(-margin, -margin, margin, margin).intersected(grey.rect());
        for (int y = blank.top(); y <= blank.bottom(); ++y)
            std::fill_n(grey.scanLine(y) + blank.left(), blank.width(), uchar(255));
    }
    return payloads;
}

// Qt answers an image it has no room for with a null one.
Error outOfMemory(QSize size)
{
    return Error{u"not enough memory for a "_qs + QString::number(size.width()) + u'x' + QString::number(size.height()) +
                 u" image"_qs};
}

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer() = default;

TesseractTextRecognizer::~TesseractTextRecognizer()
{
    if (m_api)
        m_api->End();
}

Result<void> TesseractTextRecognizer::load()
{
    if (m_api)
        return {};
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    api->SetVariable("debug_file", "/dev/null"); // no resolution guesses on stderr
    // English first, to learn where the language data lives and what else is there.
    if (api->Init(nullptr, "eng") != 0)
        return Error{QStringLiteral("no English text recognition data (tesseract-ocr-eng)")};
    std::vector<std::string> installed;
    api->GetAvailableLanguagesAsVector(&installed);
    QStringList languages{QStringLiteral("eng")};
    for (const std::string &language : installed) {
        // "osd" finds orientation and script, it reads no text.
        if (language != "eng" && language != "osd")
            languages.append(QString::fromStdString(language));
    }
    if (languages.size() > 1 && api->Init(nullptr, languages.join(u'+').toUtf8().constData()) != 0) {
        languages = {QStringLiteral("eng")};
        if (api->Init(nullptr, "eng") != 0)
            return Error{QStringLiteral("text recognition data could not be loaded")};
    }
    m_languages = languages.join(u'+');
    m_api = std::move(api);
    return {};
}

Result<platform::Recognition> TesseractTextRecognizer::recognize(const QByteArray &encodedImage)
{
    QImage image;
    if (!image.loadFromData(encodedImage) || image.isNull())
        return Error{QStringLiteral("not an image"), notAnImage};
    if (Result<void> loaded = load(); !loaded)
        return loaded.error();

    // Transparent pixels count as white, as on a page.
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return outOfMemory(image.size());
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    image = QImage(); // only one full-colour copy at a time
    QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return outOfMemory(flat.size());
    flat = QImage();
    const QStringList payloads = takeQRCodes(grey);

    // Tesseract asks for its threads by number, so a thread count set here is ignored; no
    // active parallel level makes every region run on this thread alone. On two cores that
    // is about five times faster (the threads spin waiting for each other).
    omp_set_max_active_levels(0);
    m_api->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    if (m_api->Recognize(nullptr) != 0) {
        m_api->Clear();
        return Error{QStringLiteral("the text recogniser failed")};
    }
    platform::Recognition recognition{textLines(*m_api), payloads};
    m_api->Clear();
    return recognition;
}
