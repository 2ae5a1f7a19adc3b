#pragma once

#include "platform/TextRecognizer.h"

#include <memory>

namespace tesseract {
class TessBaseAPI;
}

// Text with Tesseract (every installed language, English at least) and QR codes with
// ZXing, on one decoded greyscale copy of the image. The language models load at the first
// image and stay loaded. One thread at a time; OCR itself runs single-threaded (its OpenMP
// threads make it several times slower on small machines).
class TesseractTextRecognizer : public platform::TextRecognizer {
public:
    TesseractTextRecognizer();
    ~TesseractTextRecognizer() override;
    TesseractTextRecognizer(const TesseractTextRecognizer &) = delete;
    TesseractTextRecognizer &operator=(const TesseractTextRecognizer &) = delete;

    Result<platform::Recognition> recognize(const QByteArray &encodedImage) override;

    // The languages Tesseract reads with ("eng+deu"), empty before the first image.
    QString languages() const { return m_languages; }

private:
    Result<void> load();

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    QString m_languages;
};
