#pragma once

#include "platform/TextRecognizer.h"

#include <QMap>

namespace platform {

// Answers with what the test said an image holds. Control side: setRecognition() per image
// bytes; images it was not told about are unreadable (an error). Counts the reads.
class FakeTextRecognizer : public TextRecognizer {
public:
    void setRecognition(const QByteArray &encodedImage, const Recognition &recognition)
    {
        m_recognitions.insert(encodedImage, recognition);
    }

    int reads() const { return m_reads; }

    Result<Recognition> recognize(const QByteArray &encodedImage) override
    {
        ++m_reads;
        const auto it = m_recognitions.constFind(encodedImage);
        if (it == m_recognitions.cend())
            return Error{QStringLiteral("the image cannot be decoded"), notAnImage};
        return *it;
    }

private:
    QMap<QByteArray, Recognition> m_recognitions;
    int m_reads = 0;
};

} // namespace platform
