// The lyric of the demonstration song written into an empty library on first start. Its bare
// headings repeat the sections sung before, so it shows off the parser's memory.
export const demoSongText = `Tu es la lumière

Couplet 1
Au petit matin, quand tout est encore gris,
Ta voix me rejoint et réveille ma vie,
Tu poses ta paix sur mes pas hésitants,
Tu restes fidèle, hier comme à présent.

Pré-refrain
Et mon cœur se lève,
Il ne peut se taire :

Refrain
Tu es la lumière au milieu de la nuit,
La flamme qui brûle et jamais ne faiblit,
Tu es la lumière, je marche avec toi,
Rien ne m'arrêtera, car tu es là.

Couplet 2
Quand le vent se lève et que tremble ma foi,
Tu calmes l'orage d'un seul mot de ta voix,
Tu portes ma charge, tu connais mon chemin,
Je remets ma vie tout entière en tes mains.

Pré-refrain

Refrain

Pont
Gloire, gloire, à celui qui vient,
Gloire, gloire, il est notre soutien,
Tout ce qui respire chante ton nom,
Toute la terre proclame ton pardon.

Refrain
`;
