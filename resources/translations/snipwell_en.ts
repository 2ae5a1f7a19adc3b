<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppDelegate</name>
    <message numerus="yes">
        <source>Keep only the last %Ln clip(s)?</source>
        <translation>
            <numerusform>Keep only the last %Ln clip?</numerusform>
            <numerusform>Keep only the last %Ln clips?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln older clip(s) are removed now. Pinned clips stay. This can&apos;t be undone.</source>
        <translation>
            <numerusform>%Ln older clip is removed now. Pinned clips stay. This can&apos;t be undone.</numerusform>
            <numerusform>%Ln older clips are removed now. Pinned clips stay. This can&apos;t be undone.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClipDetail</name>
    <message numerus="yes">
        <source>%n character(s)</source>
        <translation>
            <numerusform>%n character</numerusform>
            <numerusform>%n characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message numerus="yes">
        <source>exported %n clip(s)</source>
        <translation>
            <numerusform>exported %n clip</numerusform>
            <numerusform>exported %n clips</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IslandView</name>
    <message numerus="yes">
        <source>Paste queue: %n left, %1 pastes the next</source>
        <translation>
            <numerusform>Paste queue: %n left, %1 pastes the next</numerusform>
            <numerusform>Paste queue: %n left, %1 pastes the next</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LibraryView</name>
    <message numerus="yes">
        <source>%n clip(s) selected</source>
        <translation>
            <numerusform>%n clip selected</numerusform>
            <numerusform>%n clips selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Copy %n Clip(s)</source>
        <translation>
            <numerusform>Copy %n Clip</numerusform>
            <numerusform>Copy %n Clips</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Remove %n Clip(s)</source>
        <translation>
            <numerusform>Remove %n Clip</numerusform>
            <numerusform>Remove %n Clips</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add %n Clip(s) to Paste Queue</source>
        <translation>
            <numerusform>Add %n Clip to Paste Queue</numerusform>
            <numerusform>Add %n Clips to Paste Queue</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>%n week ago</numerusform>
            <numerusform>%n weeks ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>%n month ago</numerusform>
            <numerusform>%n months ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>%n year ago</numerusform>
            <numerusform>%n years ago</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message numerus="yes">
        <source>%n clip(s) stashed</source>
        <translation>
            <numerusform>%n clip stashed</numerusform>
            <numerusform>%n clips stashed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Clear Paste Queue (%n left, %1 pastes the next)</source>
        <translation>
            <numerusform>Clear Paste Queue (%n left, %1 pastes the next)</numerusform>
            <numerusform>Clear Paste Queue (%n left, %1 pastes the next)</numerusform>
        </translation>
    </message>
</context>
</TS>
