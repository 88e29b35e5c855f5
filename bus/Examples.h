// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Worked examples of transactions, each with the moment it happens in real life.

#include <string>
#include <vector>

namespace bus {

// Gives a fixed list of sample I2C transactions, each with a French title, the transaction spelled
// as space-separated tokens, and a French sentence for the situation. The list is built inside a
// function on its first call and handed out by const reference, so callers share one copy and
// cannot change it. The entries go from plain register writes and reads to refused bytes, clock
// stretching, the general call, 10-bit addresses and the START byte.
struct Example {
    std::string Title;
    std::string Text;     // in the notation
    std::string Sentence; // when it happens
};

// The inline function has one static list for the whole program, filled on the first call and kept
// until exit, so references to its entries stay valid between calls.
inline const std::vector<Example>& Examples() {
    // Every text writes its acknowledges out, A or N, even where the parser could fill them in.
    static const std::vector<Example> examples = {
        {"Écrire un registre", "S 1010000 W A 00000010 A 11001010 A P",
         "Régler un capteur : le maître écrit le numéro du registre, puis sa nouvelle valeur."},
        {"Lire un registre", "S 1010000 W A 00010000 A Sr 1010000 R A 0xCA N P",
         "Lire la mesure d'un capteur : le numéro du registre est écrit, puis un START répété "
         "retourne le bus pour lire sa valeur."},
        {"Écrire plusieurs octets", "S 0x50 W A 0x00 A 0x11 A 0x22 A 0x33 A P",
         "Remplir une page d'EEPROM : l'adresse de départ, puis les octets à la suite, chacun "
         "acquitté par l'esclave."},
        {"Lire plusieurs octets", "S 0x68 R A 0x12 A 0x34 A 0x56 N P",
         "Lire l'heure d'une horloge temps réel : le maître acquitte chaque octet sauf le "
         "dernier, pour que l'esclave libère SDA avant le STOP."},
        {"Adresse sans réponse", "S 0x3C W N P",
         "Un périphérique absent ou mal câblé : personne ne tire SDA, le maître lit NACK et "
         "arrête."},
        {"Octet refusé", "S 0x50 W A 0xFF N P",
         "Un esclave occupé ou un registre qui n'existe pas : l'esclave refuse l'octet par un "
         "NACK."},
        {"Étirement d'horloge", "S 0x40 R A ~3 0x5A N P",
         "Un capteur qui mesure avant de répondre : il maintient SCL au niveau bas, le maître "
         "attend."},
        {"Appel général", "S 0000000 W A 0x06 A P",
         "L'appel général (adresse 0) : tous les esclaves écoutent ; l'octet 0x06 leur demande "
         "de se réinitialiser."},
        {"Adresse de 10 bits", "S 0x2A5 W A A 0x10 A Sr 0x2A5 R A 0xCA N P",
         "Lire un registre d'un composant à adresse de 10 bits : l'adresse entière est écrite "
         "en deux octets, puis son premier octet seul est renvoyé en lecture après le START "
         "répété."},
        {"Octet de START", "S 0000000 R N Sr 0x50 W A 0x10 A P",
         "Réveiller un microcontrôleur qui surveille SDA par logiciel : l'octet de START lui "
         "laisse le temps de voir que le bus est pris, avant le START répété."},
    };
    return examples;
}

} // namespace bus
