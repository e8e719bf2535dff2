#pragma once

class QObject;

namespace platform::qt {

// Qt's pixmap cache takes nothing for as long as this object lives (pixmap_cache_off.cpp
// says why); called before the object's widgets first paint.
void pixmapCacheOffWhileAlive(const QObject& object);

} // namespace platform::qt
