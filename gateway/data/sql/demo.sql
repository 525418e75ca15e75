-- Sample application of the gateway: customers, their orders and documents, with functions and
-- procedures that the templates call. Load with: psql -d demo -f demo.sql

CREATE TABLE customer (
    id      integer PRIMARY KEY,
    name    varchar(40) NOT NULL,
    city    varchar(30),
    balance numeric(10,2) NOT NULL DEFAULT 0,
    joined  date
);

INSERT INTO customer (id, name, city, balance, joined)
SELECT i, 'Customer ' || lpad(i::text, 2, '0'),
       CASE WHEN i % 3 = 0 THEN 'Lyon' WHEN i % 3 = 1 THEN 'Paris' ELSE 'Nantes' END,
       i * 10.5, date '2020-01-01' + i
FROM generate_series(1, 23) AS i;
UPDATE customer SET city = NULL WHERE id = 23;

CREATE TABLE document (
    id    integer PRIMARY KEY,
    title varchar(60) NOT NULL,
    body  text,
    image bytea
);

INSERT INTO document VALUES
    (1, 'Short note', 'A few words.', '\x00010203'),
    (2, 'Long report', repeat('0123456789', 9000), decode(repeat('ab', 3000), 'hex')),
    (3, 'Empty', NULL, NULL);

CREATE TABLE bulk (id integer PRIMARY KEY, label varchar(20), amount numeric(12,2));
INSERT INTO bulk SELECT i, 'row ' || i, i * 1.25 FROM generate_series(1, 20000) AS i;

-- Number of customers in a city.
CREATE FUNCTION customer_count(p_city varchar) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
    RETURN (SELECT count(*) FROM customer WHERE city = p_city);
END $$;

-- A greeting made of two texts.
CREATE FUNCTION greeting(p_title varchar, p_name varchar) RETURNS varchar
LANGUAGE plpgsql AS $$
BEGIN
    RETURN p_title || ' ' || p_name;
END $$;

-- A text made safe to show in a page: the characters that HTML reads as markup become entities.
CREATE FUNCTION html_escape(p_text varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT replace(replace(replace(replace(replace(p_text, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'),
                   '"', '&quot;'), '''', '&#39;')
$$;

-- Name and city of a customer.
CREATE PROCEDURE customer_info(p_id integer, OUT p_name varchar, OUT p_city varchar)
LANGUAGE plpgsql AS $$
BEGIN
    SELECT name, city INTO p_name, p_city FROM customer WHERE id = p_id;
END $$;

-- Credits an amount to a customer and gives the new balance back in p_balance.
CREATE PROCEDURE credit(p_id integer, p_amount numeric, INOUT p_balance numeric)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE customer SET balance = balance + p_amount WHERE id = p_id RETURNING balance INTO p_balance;
END $$;

-- Stamps every customer's join date; no arguments.
CREATE PROCEDURE stamp_all()
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE customer SET joined = joined WHERE true;
END $$;

-- A clerk reads customers but not documents.
DO $$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'clerk') THEN
        CREATE ROLE clerk LOGIN PASSWORD 'clerk-pw';
    END IF;
END $$;
GRANT SELECT, INSERT, UPDATE, DELETE ON customer TO clerk;
GRANT SELECT ON document TO clerk;
GRANT SELECT ON bulk TO clerk;
GRANT EXECUTE ON FUNCTION customer_count(varchar) TO clerk;
GRANT EXECUTE ON FUNCTION html_escape(varchar) TO clerk;
