#pragma once
// The balls a desk control shows, read for the table trace, and how far they
// are from a position the server (or a record) names.

#include "desk/model/SphereRecords.h"

#include <optional>

class QWidget;

namespace billiards::tablewnd {

// The balls the desk holds, once its run of a shot has ended; none while it
// runs or without a desk.
std::optional<desk::SphereRecords> settledBalls(QWidget* desk);

// How many balls differ; −1 for no balls. `exact`: in status, and in place
// while on the table (a pocketed ball's place is the desk's own affair).
// Otherwise in being on the table or not, and in place by more than the
// last digit of the records, which a place taken from a record and written
// back into one may gain.
int differing(const std::optional<desk::SphereRecords>& balls, const desk::SphereRecords& verdict,
              bool exact);

} // namespace billiards::tablewnd
