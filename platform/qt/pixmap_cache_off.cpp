#include "platform/qt/pixmap_cache_off.h"

#include <QObject>
#include <QPixmapCache>

// Each QCalendarWidget draws under pixmap keys of its own: its month button paints with a
// palette of its own (a palette's key is new with every copy that changes), its arrows with
// icons of their own. Qt 6.4's QPixmapCache keeps the key of every pixmap it lets go, by
// clear() or when full, until that key is asked for again, which no later calendar does. The
// dialog makes a new calendar at each opening (a widget moved into another window keeps its
// old window as its parent for screen readers), so one opened every day would grow the program
// by about 4 kB an opening, and by up to 0.75 kB an opening with the cache cleared as each
// calendar went, for as long as it runs (bench/README.md has the figures). While a calendar
// lives the cache's limit is 0: nothing is cached and no key is kept, and the dialog, painted a
// few times an opening, costs a little more to draw. The main window caches as before.

namespace platform::qt {

namespace {

int objectsAlive = 0;
int limitBefore = 0;

void objectGone() {
    if (--objectsAlive == 0) {
        QPixmapCache::setCacheLimit(limitBefore);
    }
}

} // namespace

void pixmapCacheOffWhileAlive(const QObject& object) {
    if (objectsAlive++ == 0) {
        limitBefore = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(0);
    }
    QObject::connect(&object, &QObject::destroyed, &objectGone);
}

} // namespace platform::qt
