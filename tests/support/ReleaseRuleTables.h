#pragma once

// The rule tables a test has loaded, given back: the hub's caches, every reference to the macro-number
// and workgroup tables (a test may have taken several), and the settings object. A fixture calls it in
// its TearDown, so that the next test reads its own rules folder and not rows held from this one.
void ReleaseRuleTables();
