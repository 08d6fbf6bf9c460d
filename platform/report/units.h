#pragma once
// Lengths of a report layout are given in the report's units (millimetres or
// inches, as a designer measures paper); the engine converts them once to
// points (1/72 inch), the unit of every display list and of font sizes.
//
//   toPoints(25.4, Units::Millimetres) == 72.0
//   fromPoints(36.0, Units::Inches)    == 0.5

namespace veska::report {

enum class Units { Millimetres, Inches, Points };

constexpr double pointsPerInch = 72.0;
constexpr double millimetresPerInch = 25.4;

constexpr double toPoints(double value, Units units) {
    switch (units) {
    case Units::Millimetres:
        return value * pointsPerInch / millimetresPerInch;
    case Units::Inches:
        return value * pointsPerInch;
    case Units::Points:
        return value;
    }
    return value;
}

constexpr double fromPoints(double points, Units units) {
    switch (units) {
    case Units::Millimetres:
        return points * millimetresPerInch / pointsPerInch;
    case Units::Inches:
        return points / pointsPerInch;
    case Units::Points:
        return points;
    }
    return points;
}

} // namespace veska::report
