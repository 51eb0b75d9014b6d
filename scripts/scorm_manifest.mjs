// The manifest of the page's SCORM 1.2 package (web.sh --scorm): one
// organisation, one entry per link given (its address part goes to the
// page as parameters), one resource with every file of the bundle.
//   node scripts/scorm_manifest.mjs BUNDLE_DIR [LINK ...] > imsmanifest.xml
import { readdirSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';

const [dir, ...links] = process.argv.slice(2);
if (!dir) {
  console.error('Aufruf: node scripts/scorm_manifest.mjs VERZEICHNIS [LINK ...]');
  process.exit(2);
}

function xml(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

function dateien(d) {
  const r = [];
  for (const n of readdirSync(d).sort()) {
    const p = join(d, n);
    if (statSync(p).isDirectory()) r.push(...dateien(p));
    else if (n !== 'imsmanifest.xml') r.push(relative(dir, p));
  }
  return r;
}

// "start=12&vorhersage=1", "?start=12", or a whole link: the part after "?".
function adresse(link) {
  const i = link.indexOf('?');
  const q = i >= 0 ? link.slice(i + 1) : link;
  return q.replace(/#.*$/, '');
}

const eintraege = (links.length ? links : ['']).map(function (link, i) {
  const q = adresse(link);
  const titel = q ? 'netzlabor: ' + decodeURIComponent(q.replace(/\+/g, ' ')) : 'netzlabor';
  const parameter = q ? ' parameters="?' + xml(q) + '"' : '';
  return `      <item identifier="EINTRAG${i + 1}" identifierref="SEITE"${parameter}>\n` +
         `        <title>${xml(titel)}</title>\n      </item>`;
});

const files = dateien(dir).map((f) => `      <file href="${xml(f)}"/>`).join('\n');

process.stdout.write(`<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="netzlabor" version="1.2"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="NETZLABOR">
    <organization identifier="NETZLABOR">
      <title>netzlabor</title>
${eintraege.join('\n')}
    </organization>
  </organizations>
  <resources>
    <resource identifier="SEITE" type="webcontent" adlcp:scormtype="sco" href="index.html">
${files}
    </resource>
  </resources>
</manifest>
`);
