#pragma once

// Facade tools: free functions the facade workings share. Four read a technical master value of the
// bar from the host and one tells whether it has one (what a working does without it is told by
// CTarmexHostLookups::TechValueMissed); one decides whether an angled facade notch applies and how deep it is; one asks the
// profiles linked at a joint's side; one turns the host's radians into the degrees the rules compare.
// No state.

class CPbzConnection;
class CPbzWorkPiece;
class CPbzWorking;

// The bar's technical master value of kind 0, 7, 4 or 5 (the host's technical-master cache, by the
// bar's technical id). Failures of the host pass on through the catch chain; a null bar is one.
long GetTechStammValueKind0(CPbzWorkPiece* pPiece);
long GetTechStammValueKind7(CPbzWorkPiece* pPiece);
long GetTechStammValueKind4(CPbzWorkPiece* pPiece);
long GetTechStammValueKind5(CPbzWorkPiece* pPiece);
// Whether the host's technical master data hold a value of kind lKind for the bar's technical id (a bar
// naming none, techId 0, has none).
bool HasTechStammValue(const CPbzWorkPiece& piece, long lKind);

// Whether a polygon facade notch applies to the bar at the working, and its depth. Only a bar of
// profile type 6 in a Korsa 50 Plus system (not 50 Plus S) or a Korsa 60 Plus system qualifies; for any
// other bar the answer is false and rdDepth stays as it was. For a qualifying bar the angle is the
// absolute alpha of the partner of the working's joint (0 without a partner), rdDepth becomes
// tan(angle) * 12.4 mm, and the answer is true when the angle lies between 1 and 15 degrees (Korsa 50
// Plus) or 1 and 10 degrees (Korsa 60 Plus), both included; rdDepth is written in either case.
// A qualifying bar whose working has no joint gives false (traced) and leaves rdDepth alone, as does a
// null bar or working.
bool GetAngledNotchDepth(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, double& rdDepth);

// The angle in degrees (radians * 180 / pi). The deviation of a joint from the right angle has a
// factor of its own (CTarmexTCleatFamily::GetRightAngleDeviation).
double ToDegrees(double dRadians);

// Whether a profile of use case lUseCase is linked at the side of the joint connection (false when the
// joint has no side).
bool HasLinkedUseCase(const CPbzConnection& connection, long lUseCase);
