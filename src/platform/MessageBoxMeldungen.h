#pragma once
// Message boxes shown with QMessageBox (the application's Meldungen).

#include "Meldung.h"

class MessageBoxMeldungen : public Meldungen
{
public:
    Antwort zeigen(MeldungArt art, const QString& text, Knoepfe knoepfe) override;
};
