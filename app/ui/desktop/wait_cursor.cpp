/*
 * Pushes Qt's override cursor on construction and pops it on destruction; instances nest.
 */
#include "app/ui/desktop/wait_cursor.h"

#include <QApplication>
#include <QCursor>

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
