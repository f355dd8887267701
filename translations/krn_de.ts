<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>krn</name>
    <message>
        <source>%1/%2 files</source>
        <translation>%1/%2 Dateien</translation>
    </message>
    <message>
        <source>(an image 1 or 2 pixels wide is too small for a KRN file, which needs at least %1 pixels)</source>
        <translation>(ein Bild von 1 oder 2 Pixeln Breite ist zu klein für eine KRN-Datei, die mindestens %1 Pixel braucht)</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Mehr Hinweise gibt '%1 --help'.</translation>
    </message>
    <message>
        <source>the disk is full: stopped at this file (the files converted so far stay; free some space and run the command again)</source>
        <translation>der Datenträger ist voll: bei dieser Datei angehalten (die bisher umgewandelten Dateien bleiben; schaffen Sie Platz und rufen Sie den Befehl noch einmal auf)</translation>
    </message>
    <message>
        <source>%1: its password was not remembered: %2</source>
        <translation>%1: sein Passwort wurde nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>%1: written as %2, since %3 was written by this run</source>
        <translation>%1: als %2 geschrieben, da dieser Lauf %3 geschrieben hat</translation>
    </message>
    <message>
        <source>%1: written as %2, since %3 was made by another program meanwhile</source>
        <translation>%1: als %2 geschrieben, da ein anderes Programm %3 inzwischen angelegt hat</translation>
    </message>
    <message>
        <source>%1: written as %2, since %3 exists</source>
        <translation>%1: als %2 geschrieben, da es %3 schon gibt</translation>
    </message>
    <message>
        <source>%1: already exists</source>
        <translation>%1: gibt es schon</translation>
    </message>
    <message>
        <source>%1: not a KRN file (by its extension); passed over</source>
        <translation>%1: keine KRN-Datei (nach ihrer Endung); übergangen</translation>
    </message>
    <message>
        <source>Passed over.</source>
        <translation>Übergangen.</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>not started</source>
        <translation>nicht begonnen</translation>
    </message>
</context>
</TS>
