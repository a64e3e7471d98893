<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>CheckReport</name>
    <message>
        <source>UTF-8 with a byte-order mark</source>
        <translation>UTF-8 se značkou BOM</translation>
    </message>
    <message>
        <source>UTF-16 little-endian with a byte-order mark</source>
        <translation>UTF-16 little-endian se značkou BOM</translation>
    </message>
    <message>
        <source>UTF-16 big-endian with a byte-order mark</source>
        <translation>UTF-16 big-endian se značkou BOM</translation>
    </message>
    <message>
        <source>UTF-8 without a byte-order mark</source>
        <translation>UTF-8 bez značky BOM</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>řádek %1</translation>
    </message>
    <message>
        <source>blank, yet the answer key takes it for the command of &quot;%1&quot;</source>
        <translation>prázdný, a přece jej klíč odpovědí bere za příkaz pro „%1“</translation>
    </message>
    <message>
        <source>the same command as line %1 but for letter case; the answer boxes do not tell letter case apart, so typing it selects line %1 and the answer is graded wrong</source>
        <translation>stejný příkaz jako na řádku %1, liší se jen velikostí písmen; pole odpovědi velikost písmen nerozlišují, napsaný příkaz proto vybere řádek %1 a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>blanks before the command; a student who types the command as it reads does not select this line, and the answer is graded wrong</source>
        <translation>mezery před příkazem; student, který příkaz napíše, jak se čte, tento řádek nevybere a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>blanks after the command; </source>
        <translation>mezery za příkazem; </translation>
    </message>
    <message>
        <source>remove them</source>
        <translation>mezery odstraňte</translation>
    </message>
    <message>
        <source>remove it</source>
        <translation>znak odstraňte</translation>
    </message>
    <message>
        <source>a NUL character; the drill ignores it and everything after it</source>
        <translation>znak NUL; program jej i vše za ním vynechá</translation>
    </message>
    <message>
        <source>bytes not valid in %1, shown as &quot;�&quot;</source>
        <translation>bajty neplatné v %1 se zobrazí jako „�“</translation>
    </message>
    <message>
        <source>no byte-order mark and not valid UTF-8, so read as %1; this is the first line with letters beyond ASCII, check that they read right: &quot;%2&quot;</source>
        <translation>bez značky BOM a ne v platném UTF-8, proto čten jako %1; toto je první řádek s písmeny mimo ASCII, zkontrolujte, že se čtou správně: „%2“</translation>
    </message>
    <message>
        <source>after the command at position %1</source>
        <translation>za příkazem na pozici %1</translation>
    </message>
    <message>
        <source>at position %1</source>
        <translation>na pozici %1</translation>
    </message>
    <message>
        <source>an invisible or special character, %1, %2 (a zero-width, format or control character, or a space other than the space bar&apos;s)</source>
        <translation>neviditelný nebo zvláštní znak %1 %2 (znak nulové šířky, formátovací či řídicí znak nebo jiná mezera než z mezerníku)</translation>
    </message>
    <message>
        <source>typing the command selects this line only because the answer box completes it to the whole line; </source>
        <translation>napsaný příkaz tento řádek vybere jen proto, že jej pole odpovědi doplní na celý řádek; </translation>
    </message>
    <message>
        <source>Checking the drill&apos;s files in %1</source>
        <translation>Kontrola souborů programu ve složce %1</translation>
    </message>
    <message>
        <source>  cannot be read, see below
</source>
        <translation>  nelze přečíst, viz níže
</translation>
    </message>
    <message>
        <source>  encoding: %1; lines: %2
</source>
        <translation>  kódování: %1; řádků: %2
</translation>
    </message>
    <message>
        <source>  answer key, as the drill uses it:
</source>
        <translation>  klíč odpovědí, jak jej program použije:
</translation>
    </message>
    <message>
        <source>(missing)</source>
        <translation>(chybí)</translation>
    </message>
    <message>
        <source>(blank)</source>
        <translation>(prázdný)</translation>
    </message>
    <message>
        <source>  offered beyond line %1:</source>
        <translation>  nabízeno navíc za řádkem %1:</translation>
    </message>
    <message>
        <source> none</source>
        <translation> nic</translation>
    </message>
    <message>
        <source>No problems found.
</source>
        <translation>Žádné problémy nenalezeny.
</translation>
    </message>
    <message>
        <source>Problems found: %1
</source>
        <translation>Nalezené problémy: %1
</translation>
    </message>
    <message numerus="yes">
        <source>only %n line(s); the answer key needs %1, one command for each pair</source>
        <translation>
            <numerusform>jen %n řádek; klíč odpovědí jich potřebuje %1, pro každou dvojici jeden příkaz</numerusform>
            <numerusform>jen %n řádky; klíč odpovědí jich potřebuje %1, pro každou dvojici jeden příkaz</numerusform>
            <numerusform>jen %n řádků; klíč odpovědí jich potřebuje %1, pro každou dvojici jeden příkaz</numerusform>
        </translation>
    </message>
    <message>
        <source>reads the same as line %1, and typing it selects line %1, so the answer is graded wrong unless the student picks this very line from the list</source>
        <translation>čte se stejně jako řádek %1 a napsaný příkaz vybere řádek %1, takže odpověď bude hodnocena jako chybná, pokud student nevybere právě tento řádek ze seznamu</translation>
    </message>
    <message>
        <source>line %1 begins with this command, and typing completes to the first line that begins with the letters typed, so typing it selects line %1 and the answer is graded wrong</source>
        <translation>řádek %1 začíná tímto příkazem a psaní doplňuje text na první řádek, který začíná napsanými písmeny; napsaný příkaz proto vybere řádek %1 a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>; typing the command without it does not select this line, and the answer is graded wrong</source>
        <translation>; příkaz napsaný bez něj tento řádek nevybere a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>reads as line %1, the command of &quot;%2&quot;, but an item beyond line %3 is never the right answer: a student who picks it from the list gets the row wrong</source>
        <translation>čte se jako řádek %1, příkaz pro „%2“, ale položka za řádkem %3 není nikdy správnou odpovědí: student, který ji vybere ze seznamu, má řádek chybně</translation>
    </message>
    <message>
        <source>a typographic character, &quot;%1&quot; (%2), at position %3: a student types %4 instead, and the answer is graded wrong; write %4</source>
        <translation>typografický znak „%1“ (%2) na pozici %3: student místo něj napíše %4 a odpověď bude hodnocena jako chybná; napište %4</translation>
    </message>
    <message>
        <source>a character that is not on the keyboard, &quot;%1&quot; (%2), at position %3 (neither ASCII nor a Latin letter: a letter of another script that looks alike, a full-width form, a mark or symbol); a student who types the command as it reads does not type it, and the answer is graded wrong</source>
        <translation>znak, který na klávesnici není, „%1“ (%2), na pozici %3 (není to ASCII ani písmeno latinky: podobně vypadající písmeno jiného písma, znak plné šířky, značka nebo symbol); student, který příkaz napíše, jak se čte, ho nenapíše a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Soubor „%1“ nelze otevřít.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2.</source>
        <translation>Soubor „%1“ nelze otevřít. %2.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>the commands offered in every answer box, one per line</source>
        <translation>příkazy nabízené v každém poli odpovědi, jeden na řádek</translation>
    </message>
    <message>
        <source>the help text shown when no check report is shown</source>
        <translation>nápověda, zobrazená, není-li zobrazen výsledek kontroly</translation>
    </message>
    <message>
        <source>the instructions for the student</source>
        <translation>pokyny pro studenta</translation>
    </message>
    <message>
        <source>Usage: tyvorel [--help | --version | --check [FOLDER]]

A drill in converting values between data types, its window in Czech: each of
22 rows names a type to convert from and one to convert to, and the student
picks the command that performs the conversion. The check grades the test.

The drill reads three text files from its current directory:
%1%2
Options:
  --help            print this text and exit
  --version         print the version and exit
  --check [FOLDER]  vet the three files in FOLDER (by default in the folder the
                    drill would run in) without a window: print the answer key
                    and every problem with its file and line, and exit with
                    status 1 when there is any; also --check=FOLDER
  --                end the options: what follows is the folder, even if it
                    begins with &quot;-&quot;

An option the drill does not know, a second folder or a folder without
--check is named in one line, and the drill exits with status 2 without
opening its window or checking anything.
</source>
        <translation>Použití: tyvorel [--help | --version | --check [SLOŽKA]]

Procvičování převodů hodnot mezi datovými typy: každý z 22 řádků okna uvádí
typ, z něhož se převádí, a typ, na který se převádí, a student vybere příkaz,
který převod provede. Kontrola test oznámkuje.

Program čte tři textové soubory ze své aktuální složky:
%1%2
Volby:
  --help            vypíše tento text a skončí
  --version         vypíše verzi a skončí
  --check [SLOŽKA]  bez okna prověří tři soubory ve SLOŽCE (jinak ve složce,
                    v níž by program běžel), vypíše klíč odpovědí a každý
                    problém se souborem a řádkem; při problému skončí
                    s kódem 1; také --check=SLOŽKA
  --                konec voleb: co následuje, je složka, i když začíná
                    znakem „-“

Volbu, kterou program nezná, druhou složku nebo složku bez --check program
pojmenuje na jednom řádku a skončí s kódem 2, aniž otevře okno nebo cokoli
prověří.
</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;: %2
</source>
        <translation>Složku „%1“ nelze otevřít: %2
</translation>
    </message>
    <message>
        <source>a second folder, &quot;%1&quot;: --check checks one</source>
        <translation>druhá složka „%1“: --check prověří jen jednu</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot; (tyvorel --help lists the options)</source>
        <translation>neznámá volba „%1“ (volby vypíše tyvorel --help)</translation>
    </message>
    <message>
        <source>the option &quot;%1&quot; needs a value</source>
        <translation>volba „%1“ potřebuje hodnotu</translation>
    </message>
    <message>
        <source>an argument that is no option, &quot;%1&quot;: only --check takes a folder</source>
        <translation>argument „%1“ není volba: složku přijímá jen --check</translation>
    </message>
    <message>
        <source>tyvorel: the answer could not be written to the standard output: %1
</source>
        <translation>tyvorel: odpověď nelze zapsat na standardní výstup: %1
</translation>
    </message>
</context>
<context>
    <name>OpenError</name>
    <message>
        <source>File too large: %1 bytes, more than the %2 bytes a data file may hold</source>
        <translation>Soubor je příliš velký: %1 bajtů, více než %2 bajtů, které datový soubor smí mít</translation>
    </message>
    <message>
        <source>File too large: more than the %1 bytes a data file may hold</source>
        <translation>Soubor je příliš velký: více než %1 bajtů, které datový soubor smí mít</translation>
    </message>
    <message>
        <source>Is a character device, not a text file</source>
        <translation>Je to znakové zařízení, ne textový soubor</translation>
    </message>
    <message>
        <source>Is a block device, not a text file</source>
        <translation>Je to blokové zařízení, ne textový soubor</translation>
    </message>
    <message>
        <source>Is a socket, not a text file</source>
        <translation>Je to socket, ne textový soubor</translation>
    </message>
    <message>
        <source>Is not a text file</source>
        <translation>Není to textový soubor</translation>
    </message>
    <message>
        <source>The program writing into this FIFO did not finish its text within %1 seconds</source>
        <translation>Program, který do této roury FIFO zapisuje, nedokončil text do %1 sekund</translation>
    </message>
    <message>
        <source>The program writing into this FIFO sent nothing for %1 seconds</source>
        <translation>Program, který do této roury FIFO zapisuje, %1 sekund nic neposlal</translation>
    </message>
    <message>
        <source>Is a pipe, not a text file</source>
        <translation>Je to roura, ne textový soubor</translation>
    </message>
    <message>
        <source>Line too long: line %1 has %2 characters, more than the %3 a line may hold</source>
        <translation>Příliš dlouhý řádek: řádek %1 má %2 znaků, více než %3, které řádek smí mít</translation>
    </message>
    <message>
        <source>Too many lines: more than the %1 lines a data file may hold</source>
        <translation>Příliš mnoho řádků: více než %1 řádků, které datový soubor smí mít</translation>
    </message>
    <message>
        <source>Command too long: line %1 is longer than the %2 characters an answer box holds, an emoji counting as two</source>
        <translation>Příliš dlouhý příkaz: řádek %1 je delší než %2 znaků, které pole odpovědi pojme, emodži se počítá za dva</translation>
    </message>
</context>
<context>
    <name>ProgramFailure</name>
    <message>
        <source>out of memory</source>
        <translation>nedostatek paměti</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>neznámá chyba</translation>
    </message>
    <message>
        <source>checking the files (--check) failed</source>
        <translation>kontrola souborů (--check) selhala</translation>
    </message>
    <message>
        <source>printing the help or the version failed</source>
        <translation>výpis nápovědy či verze selhal</translation>
    </message>
    <message>
        <source>the drill&apos;s window failed</source>
        <translation>okno programu selhalo</translation>
    </message>
</context>
<context>
    <name>ProgramSystem</name>
    <message>
        <source>Typed as a command, tyvorel starts the drill in the folder where they were
installed when the current directory holds none of them. The manual page
tyvorel(1) tells their encodings and where the package keeps them.
</source>
        <translation>Spuštěn jako příkaz, běží tyvorel ve složce, kam byly nainstalovány, pokud
aktuální složka žádný z nich neobsahuje. Jejich kódování a místo, kde je
balíček uchovává, popisuje manuálová stránka tyvorel(1).
</translation>
    </message>
    <message>
        <source>The Start-menu shortcut starts tyvorel in the folder where the installer put
them (usually C:\ProgramData\tyvorel). They may be in UTF-8 or UTF-16 with a
byte-order mark, in UTF-8 without one, or in the system&apos;s ANSI code page
(Windows-1250 on a Czech system).
</source>
        <translation>Zástupce v nabídce Start spouští tyvorel ve složce, kam je uložil instalátor
(obvykle C:\ProgramData\tyvorel). Soubory mohou být v UTF-8 nebo UTF-16 se
značkou BOM, v UTF-8 bez ní nebo v kódové stránce ANSI systému (v českých
Windows je to Windows-1250).
</translation>
    </message>
</context>
<context>
    <name>StartupMessages</name>
    <message>
        <source>neither %1 nor %2 answers</source>
        <translation>neodpovídá displej %1 ani %2</translation>
    </message>
    <message>
        <source>the display %1 does not answer</source>
        <translation>displej %1 neodpovídá</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY is empty)</source>
        <translation>není nastaven displej (proměnná DISPLAY)</translation>
    </message>
    <message>
        <source>tyvorel: cannot open the window: %1. Start the drill on a desktop, or without one on a virtual display: xvfb-run tyvorel
</source>
        <translation>tyvorel: okno nelze otevřít, %1. Spusťte program v grafickém prostředí nebo bez něj na virtuálním displeji: xvfb-run tyvorel
</translation>
    </message>
</context>
</TS>
