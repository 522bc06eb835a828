#pragma once
// The results of the program's modal dialogs, in one place. The dialog base
// gives OK, Cancel and "enter another"; the label dialog gives where on the
// sheet printing starts, or Schliessen.

enum TVeModalErgebnis
{
    mrOk = 1,
    mrAbbrechen = 2,
    mrSchliessen = 3, // the label dialog's "&Schliessen": print nothing
    mrWeitere = 4,
    mrNeuerBogen = 10,
    mrAngefangenerBogen = 11,
    mrBenutzerdefiniert = 12
};
