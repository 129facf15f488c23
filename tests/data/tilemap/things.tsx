<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="things" tilewidth="64" tileheight="128" tilecount="2" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0">
  <image source="art/props.png" width="64" height="128"/>
 </tile>
 <tile id="1" x="0" y="64" width="32" height="64">
  <image source="art/props.png" width="64" height="128"/>
 </tile>
</tileset>
