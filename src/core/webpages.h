#pragma once

#include <QString>

namespace bv {

// The support site's pages that the About window opens.
inline const QString ProductHomePage = QStringLiteral("https://www.brelvano.example/");
inline const QString ProductUpdatePage = QStringLiteral("https://www.brelvano.example/updates/");
inline const QString ProductSupportPage = QStringLiteral("https://www.brelvano.example/support/");

} // namespace bv
