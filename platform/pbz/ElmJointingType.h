#pragma once

// The connection types of the host's element model (how two profiles meet). The rule tables key joint
// workings by these numbers; display names are GetConnectionTypeName's.

class CElmJointingType
{
public:
    enum EJointingType : int
    {
        eNone = 0,
        eStumpf = 1,
        eGehrung = 2,
        eStumpfDurchgehend = 3,
        eVerstaerkt = 4,
        eFuegEinstand = 5,
        eDurchgehend = 6,
        eStumpfgeschweisst = 7,
        eTVerbinderProfil = 8,
        eTVerbinderFalz = 9,
        eFuegVStoss = 10,
        eHalbDurchgehend = 11,
        eTVerbinderProfilMitDom = 14,
        eTVerbinderFraesbar = 15,
        eOhneVerbindung = 16,
        eFervoKsVerbinder = 17,
        eProfilstoss = 18,
        eDefault = 101,
    };
};
