#pragma once

// What the window helpers read of a window-fitting working's opening: the field of its fitting part
// and that field's opening type number. A working without a fitting part in a field has neither.

class CPbzField;
class CPbzWorking;

// The field of the working's fitting part, or null.
const CPbzField* GetWindowField(const CPbzWorking& working);
// The opening type number of that field; 0 without one.
long GetWindowOpeningType(const CPbzWorking& working);
