-- The ERP's schemas, first: tables of one refer to tables of another.
CREATE SCHEMA IF NOT EXISTS veska;
CREATE SCHEMA IF NOT EXISTS veska_fis;
CREATE SCHEMA IF NOT EXISTS veska_ger;
CREATE SCHEMA IF NOT EXISTS veska_ven;
CREATE SCHEMA IF NOT EXISTS veska_mat;
CREATE SCHEMA IF NOT EXISTS veska_fin;
CREATE SCHEMA IF NOT EXISTS veska_pec;
