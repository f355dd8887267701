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
    <message>
        <source>cannot keep the image from standard input (%1)</source>
        <translation>das Bild von der Standardeingabe kann nicht behalten werden (%1)</translation>
    </message>
    <message>
        <source>cannot read standard input (%1)</source>
        <translation>die Standardeingabe kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>standard input holds no image</source>
        <translation>die Standardeingabe enthält kein Bild</translation>
    </message>
    <message>
        <source>cannot make a temporary folder (%1)</source>
        <translation>kein temporärer Ordner kann angelegt werden (%1)</translation>
    </message>
    <message>
        <source>cannot read the converted image (%1)</source>
        <translation>das umgewandelte Bild kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>cannot write standard output (%1)</source>
        <translation>die Standardausgabe kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>%1 may be read by other users (mode %2); make it private with chmod 600</source>
        <translation>%1 können andere Benutzer lesen (Modus %2); machen Sie die Datei mit chmod 600 privat</translation>
    </message>
    <message>
        <source>%1: the file is empty</source>
        <translation>%1: die Datei ist leer</translation>
    </message>
    <message>
        <source>no password on standard input</source>
        <translation>kein Passwort auf der Standardeingabe</translation>
    </message>
    <message>
        <source>no password typed</source>
        <translation>kein Passwort eingegeben</translation>
    </message>
    <message>
        <source>Type it again: </source>
        <translation>Noch einmal eingeben: </translation>
    </message>
    <message>
        <source>the two passwords differ (%1 times)</source>
        <translation>die beiden Passwörter stimmen nicht überein (%1 Mal)</translation>
    </message>
    <message>
        <source>The two passwords differ; type the new password again.</source>
        <translation>Die beiden Passwörter stimmen nicht überein; geben Sie das neue Passwort noch einmal ein.</translation>
    </message>
    <message>
        <source>%1 (no terminal to answer: no)</source>
        <translation>%1 (kein Terminal für eine Antwort: nein)</translation>
    </message>
    <message>
        <source>Password not found by the password manager. Password: </source>
        <translation>Der Passwort-Manager kennt das Passwort nicht. Passwort: </translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <source>User name: </source>
        <translation>Benutzername: </translation>
    </message>
    <message>
        <source>%1: already exists; not replaced (no terminal to ask: use --overwrite all, skip or new-name)</source>
        <translation>%1: gibt es schon; nicht ersetzt (kein Terminal für die Frage: verwenden Sie --overwrite all, skip oder new-name)</translation>
    </message>
    <message>
        <source>The password does not fit %1.
  Enter the file&apos;s password (Enter alone skips the file, Ctrl+D aborts the batch): </source>
        <translation>Das Passwort passt nicht zu %1.
  Geben Sie das Passwort der Datei ein (Enter allein übergeht die Datei, Strg+D bricht den Stapel ab): </translation>
    </message>
    <message>
        <source>%1 is of another build</source>
        <translation>%1 stammt aus einem anderen Build</translation>
    </message>
    <message>
        <source>the graphics module that metafiles and colour profiles need could not be loaded (%1)</source>
        <translation>das Grafikmodul, das Metadateien und Farbprofile brauchen, ließ sich nicht laden (%1)</translation>
    </message>
</context>
</TS>
