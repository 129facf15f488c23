<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="props" tilewidth="32" tileheight="64" tilecount="4" columns="2">
 <image source="art/props.png" width="64" height="128"/>
 <tile id="1" type="crate"><properties><property name="hp" type="int" value="3"/></properties></tile>
</tileset>
