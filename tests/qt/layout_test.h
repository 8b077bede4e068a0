#pragma once

#include <QObject>

namespace tavlora::qt::testing {

// The pixels of both windows against their designed layouts (15 twips to a pixel).
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void boardPixelsMatchTheDesign();
    void highScoreWindowMatchesTheDesign();
    void highScoreWindowWritesInTheApplicationsFont();
};

}  // namespace tavlora::qt::testing
